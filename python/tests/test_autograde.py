"""The autograder example on answers that are right, wrong and unreadable."""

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
    # Alice: the synthesis and a minimal cover, read without a warning.
    assert rows["alice.txt"]["points"] == "7"
    assert rows["alice.txt"]["warnings"] == ""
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
    assert "line 3" in rows["dave.txt"]["error"]
    # Erin: Alice's answer, but a dependency after a second empty line,
    # which is not read: the grade shows the warning that explains it.
    erin = rows["erin.txt"]
    assert erin["points"] == "7"
    assert "second file, line 13: ignored, though it holds" in erin["warnings"]
    # Frank: Alice's answer as a student pastes it from a word processor:
    # a byte order mark, CR LF, en-dash arrows and no relation line. Right,
    # so full points, with the reading of the relation said.
    frank = rows["frank.txt"]
    assert frank["points"] == "7", frank
    assert "the relation is the union of the tables" in frank["warnings"]
