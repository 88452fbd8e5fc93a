"""The autograder example, a wrapper over fdtools.grade, on answers written
as input files before sheets had labels: right, wrong and unreadable."""

import csv
import subprocess
import sys


def test_grades(root, tmp_path):
    out = tmp_path / "grades.csv"
    subprocess.run([sys.executable, str(root / "examples" / "autograde.py"),
                    str(root / "examples" / "input2n.txt"),
                    str(root / "python" / "tests" / "answers"), str(out)],
                   check=True)
    rows = {row["answer"]: row for row in csv.DictReader(out.open())}
    assert list(rows) == ["alice.txt", "bob.txt", "carol.txt", "dave.txt",
                          "erin.txt", "frank.txt"]
    # Alice: the synthesis and a minimal cover, read as an input file with
    # nothing else to warn of.
    assert (rows["alice.txt"]["points"], rows["alice.txt"]["of"]) == ("7", "7")
    assert rows["alice.txt"]["warnings"].startswith("no labels")
    assert ";" not in rows["alice.txt"]["warnings"]
    # Bob: a cover with a two-attribute right side, an extraneous Title and
    # the redundant Student->Faculty; a table that breaks 3NF.
    bob = rows["bob.txt"]
    assert [bob[c] for c in ("equivalent", "single-right-side",
                             "no-extraneous-attribute", "no-redundant-dependency",
                             "lossless", "preserving", "3NF")] == \
        ["1", "0", "0", "0", "1", "1", "0"]
    # Carol: Grade is lost, from the cover and from the tables.
    carol = rows["carol.txt"]
    assert (carol["equivalent"], carol["lossless"], carol["preserving"]) == ("0", "0", "0")
    # Dave: a line without an arrow.
    assert rows["dave.txt"]["points"] == "0"
    assert "line 3: no \"->\"" in rows["dave.txt"]["error"]
    # Erin: Alice's answer, but a dependency after a second empty line,
    # which is not read: the grade shows the warning that explains it.
    erin = rows["erin.txt"]
    assert erin["points"] == "7"
    assert "line 13: ignored, though it holds" in erin["warnings"]
    # Frank: Alice's answer as a student pastes it from a word processor:
    # a byte order mark, CR LF, en-dash arrows and no relation line. Right,
    # so full points, with the reading of the relation said.
    frank = rows["frank.txt"]
    assert frank["points"] == "7", frank
    assert "the relation is the union of the tables" in frank["warnings"]


def test_a_cover_typed_as_dependencies_alone(root, tmp_path):
    # R(A,B,C,D,E) with F = {AB -> CD, B -> D, DE -> C, ABE -> C}: a right
    # minimal cover typed as a list of dependencies, no relation line, no
    # empty line, gets every cover point; a wrong one does not; and neither
    # is graded on a decomposition that it does not propose.
    exercise = tmp_path / "exercise.txt"
    exercise.write_text("R(A,B,C,D,E)\nAB -> CD\nB -> D\nDE -> C\nABE -> C\n")
    answers = tmp_path / "answers"
    answers.mkdir()
    (answers / "right.txt").write_text("AB -> C\nB -> D\nDE -> C\n")
    (answers / "wrong.txt").write_text("AB -> C\nB -> D\n")
    out = tmp_path / "grades.csv"
    subprocess.run([sys.executable, str(root / "examples" / "autograde.py"),
                    str(exercise), str(answers), str(out)], check=True)
    rows = {row["answer"]: row for row in csv.DictReader(out.open())}
    right, wrong = rows["right.txt"], rows["wrong.txt"]
    assert (right["points"], right["of"]) == ("4", "4"), right
    assert [right.get(c) for c in ("lossless", "preserving", "3NF")] == \
        [None, None, None]
    assert (wrong["equivalent"], wrong["of"]) == ("0", "4"), wrong
