"""fdtools.discover against the definition on small random tables, and
against the command on the same data."""
import itertools
import json
import os
import random
import subprocess

import pytest

import fdtools


def holds(rows, left, right):
    seen = {}
    for row in rows:
        key = tuple(row[c] for c in left)
        if seen.setdefault(key, row[right]) != row[right]:
            return False
    return True


def brute(header, rows):
    found = set()
    m = len(header)
    for right in range(m):
        others = [c for c in range(m) if c != right]
        for size in range(len(others) + 1):
            for left in itertools.combinations(others, size):
                if not holds(rows, left, right):
                    continue
                if any(holds(rows, tuple(x for x in left if x != c), right)
                       for c in left):
                    continue
                found.add((frozenset(header[c] for c in left), header[right]))
    return found


@pytest.mark.parametrize("seed", range(20))
def test_rows_give_every_minimal_dependency(seed):
    rng = random.Random(seed)
    m = rng.randint(1, 5)
    header = ["c%d" % c for c in range(m)]
    rows = [[rng.choice(["1", "2", None]) for _ in range(m)]
            for _ in range(rng.randint(0, 9))]
    # None is an empty cell, and empty cells equal each other.
    as_text = [["" if cell is None else cell for cell in row] for row in rows]
    if m == 1:
        # A line of one empty cell is a line the reader skips.
        as_text = [row for row in as_text if row[0] != ""]
        rows = [row for row in rows if row[0] is not None]
    result = fdtools.discover([header] + rows)["discover"]
    assert result["complete"]
    assert result["rows"] == len(rows)
    got = {(dependency["left"], next(iter(dependency["right"])))
           for dependency in result["dependencies"]}
    assert got == brute(header, as_text)
    # The file is an input: the same dependencies read back.
    schema = fdtools.read(result["file"])
    assert set(schema.attributes) == set(header)
    assert {(left, next(iter(right))) for left, right in
            schema.dependencies} == got


def test_same_as_the_command(tmp_path):
    data = tmp_path / "staff.csv"
    # Rows 4 and 5 agree on dept only if empty cells equal each other.
    data.write_text("emp,dept,floor\n1,D1,2\n2,D1,2\n3,D2,3\n4,,1\n5,,2\n")
    result = fdtools.discover(str(data), null_distinct=True)
    command = subprocess.run(
        [os.environ.get("FDTOOLS", "fdtools"), "discover", str(data),
         "--json", "--null-distinct"],
        capture_output=True, check=True)
    assert json.loads(result.to_json()) == json.loads(command.stdout)
    assert result["discover"]["keys"] == [frozenset({"emp"})]
    assert {"left": frozenset({"dept"}), "right": frozenset({"floor"})} in \
        result["discover"]["dependencies"]


def test_unreadable_data_raises_input_error():
    with pytest.raises(fdtools.InputError, match="2 fields|header"):
        fdtools.discover(b"a\n1,2\n")
