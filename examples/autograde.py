#!/usr/bin/env python3
"""Grades a folder of student answers to one design exercise into a CSV.

usage: autograde.py EXERCISE ANSWERS CSV [--form 3NF|BCNF|4NF] [--canonical]
                    [--points keys=2,cover=4]

A thin wrapper over fdtools.grade, which grades each answer sheet in the
folder ANSWERS by the definitions (see "For teachers" in the README; the
command `fdtools grade EXERCISE ANSWERS --csv CSV` writes a gradebook of one
column per question). This one writes a column per criterion, for a
spreadsheet that weighs them itself: equivalent, single-right-side,
no-extraneous-attribute, no-redundant-dependency (the cover), lossless,
preserving and the form (the decomposition), and one column for each other
question (keys, closure AB, form R1). A sheet without labels is read as an
input file: its dependencies are the cover and its tables, if any, the
decomposition. Then "points" and "of", the sheet's warnings (how it was
likely misread) and its error. One row per answer, in file name order.
"""

import argparse
import csv
import sys
from pathlib import Path

import fdtools


def columns_of(question):
    """A column per criterion of the cover and the decomposition, else one
    per question."""
    if question["question"] in ("cover", "decomposition"):
        return [(c["name"], c) for c in question["criteria"]]
    points = sum(c["points"] for c in question["criteria"])
    return [(question["question"], {"points": points})]


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("exercise")
    parser.add_argument("answers")
    parser.add_argument("csv")
    parser.add_argument("--form", choices=["3NF", "BCNF", "4NF"])
    parser.add_argument("--canonical", action="store_true")
    parser.add_argument("--points")
    args = parser.parse_args(argv)
    grades = fdtools.grade(Path(args.exercise), Path(args.answers),
                           form=args.form, canonical=args.canonical,
                           points=args.points)["grade"]
    rows = []
    header = []
    for answer in grades["answers"]:
        row = {"answer": Path(answer["file"]).name,
               "points": f'{answer["points"]:g}',
               "of": f'{answer["maxPoints"]:g}',
               "warnings": "; ".join(answer["warnings"]),
               "error": answer["error"] or ""}
        for question in answer["questions"]:
            for column, criterion in columns_of(question):
                row[column] = f'{criterion["points"]:g}'
                if column not in header:
                    header.append(column)
        rows.append(row)
    with open(args.csv, "w", newline="") as out:
        writer = csv.DictWriter(
            out, ["answer"] + header + ["points", "of", "warnings", "error"],
            restval="")
        writer.writeheader()
        writer.writerows(rows)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
