#!/usr/bin/env bash
# The Gradescope autograder of examples/gradescope, run as Gradescope would
# run it on two submissions: a sheet with two right answers, and none.
#
# usage: gradescope_example.sh FDTOOLS_DIR EXAMPLE_DIR
set -euo pipefail
export PATH="$1:$PATH"
example=$(realpath "$2")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export AUTOGRADER=$root
mkdir -p "$root/source" "$root/submission" "$root/results"
cp "$example/exercise.txt" "$root/source/"
printf '# student 7\nkeys: E, F\nclosure AC: ABC\n' >"$root/submission/mine.txt"
"$example/run_autograder" >/dev/null
results=$root/results/results.json
# keys (2 points) and the closure (1) right; the cover (4), form and
# decomposition (3) not answered: 3 of 9, a test per criterion.
grep -q '"score": 3,' "$results"
[ "$(grep -c '"max_score"' "$results")" -eq 9 ]
grep -q '"name": "keys: keys"' "$results"
grep -q '"output": "not answered"' "$results"
# Nothing submitted: no points, and the reason in the output.
rm "$root/submission/mine.txt"
"$example/run_autograder" >/dev/null 2>&1
grep -q '"score": 0,' "$results"
grep -q 'cannot read' "$results"
echo "ok"
