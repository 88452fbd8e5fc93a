"""The teacher's kit from Python: generated exercises have what was asked,
and the quizzes exported from them parse and mark exactly the answers the
engine gives when it reads each exercise back."""

import html
import re
import xml.etree.ElementTree as ElementTree

import pytest

import fdtools


def names_of(text):
    """A set as a choice or a short answer writes it: {A, B}, A,B or AB."""
    text = text.strip().strip("{}")
    if "," in text:
        return frozenset(part.strip() for part in text.split(","))
    return frozenset(text) if text else frozenset()


@pytest.mark.parametrize("asked", [
    dict(attributes=5, keys=2),
    dict(attributes=6, form="2NF", tables=2, lossless=True),
    dict(attributes=6, form="3NF", words=True),
    dict(attributes=5, tables=3, lossless=False, lost=1),
    dict(attributes=5, form="4NF", mvd=True),
])
def test_generated_exercises_have_what_was_asked(asked):
    made = fdtools.generate(count=4, seed=3, **asked)["generate"]
    assert made["complete"] is True
    assert len(made["variants"]) == 4
    texts = set()
    for variant in made["variants"]:
        schema = fdtools.read(variant["text"])
        texts.add(variant["text"])
        keys = schema.keys()["keys"]["keys"]
        assert [frozenset(k) for k in variant["keys"]] == keys
        if "keys" in asked:
            assert len(keys) == asked["keys"]
        form = schema.normal_forms()["normalForms"]["schema"]["form"]
        assert variant["form"] == form
        if "form" in asked:
            assert form == asked["form"]
        if "lossless" in asked:
            assert schema.lossless()["lossless"]["lossless"] is asked["lossless"]
            assert variant["lossless"] is asked["lossless"]
        if "lost" in asked:
            lost = [r for r in schema.preserve()["preservation"]["dependencies"]
                    if not r["preserved"]]
            assert len(lost) == asked["lost"] == len(variant["lost"])
    assert len(texts) == 4


def test_generate_refuses_what_cannot_be():
    with pytest.raises(ValueError, match="from 1 to 3 candidate keys"):
        fdtools.generate(attributes=3, keys=5)
    with pytest.raises(ValueError, match="needs --mvd"):
        fdtools.generate(form="4NF")


def exercise_of(question):
    text = question.find("questiontext/text").text
    return html.unescape(re.search(r"<pre>(.*)</pre>", text, re.S).group(1))


def test_moodle_quiz_marks_the_engines_answers():
    xml = fdtools.generate(attributes=5, tables=2, count=6, seed=9,
                           format="moodle", title="Week 3")
    root = ElementTree.fromstring(xml)
    assert root.find("question/category/text").text == "$course$/Week 3"
    kinds = set()
    for question in root.findall("question[@type!='category']"):
        name = question.find("name/text").text
        schema = fdtools.read(exercise_of(question))
        answers = {a.find("text").text: float(a.get("fraction"))
                   for a in question.findall("answer")}
        right = {text for text, fraction in answers.items() if fraction > 0}
        kind = name.split(": ")[1]
        kinds.add(kind)
        if kind == "keys":
            keys = set(schema.keys()["keys"]["keys"])
            assert {names_of(text) for text in right} == keys
            assert sum(f for f in answers.values() if f > 0) == pytest.approx(100, abs=0.01)
            for text, fraction in answers.items():
                assert (fraction > 0) == (names_of(text) in keys)
        elif kind == "closure":
            of = names_of(re.search(r"closure of (\{[^}]*\})",
                                    question.find("questiontext/text").text).group(1))
            closure = schema.closure(sorted(of))["closure"]["closure"]
            assert right and all(names_of(text) == closure for text in right)
        elif kind == "normal form":
            form = schema.normal_forms()["normalForms"]["schema"]["form"]
            assert right == {form}
        elif kind == "lossless join":
            truth = schema.lossless()["lossless"]["lossless"]
            assert right == {"true" if truth else "false"}
        elif kind == "preservation":
            truth = schema.preserve()["preservation"]["preserved"]
            assert right == {"true" if truth else "false"}
        assert question.find("generalfeedback/text").text
    assert kinds == {"keys", "closure", "normal form", "lossless join",
                     "preservation"}


def test_gift_quiz_holds_the_same_questions():
    options = dict(attributes=4, tables=2, count=3, seed=2)
    xml = ElementTree.fromstring(fdtools.generate(format="moodle", **options))
    gift = fdtools.generate(format="gift", **options)
    names = [q.find("name/text").text
             for q in xml.findall("question[@type!='category']")]
    assert re.findall(r"^::(.*?)::", gift, re.M) == \
        [name.replace(":", "\\:") for name in names]
    # Every question's braces close, escaped ones aside.
    unescaped = re.sub(r"\\.", "", gift)
    assert unescaped.count("{") == unescaped.count("}") == len(names)
    for truth in re.findall(r"\{(TRUE|FALSE)\n", gift):
        assert truth in ("TRUE", "FALSE")
