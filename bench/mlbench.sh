#!/usr/bin/env bash
# Times dependency discovery on every table of R's mlbench package, as the
# README's benchmark section reports it. Needs Debian's r-cran-mlbench and
# r-base-core (only here: fdtools itself needs neither) and the bench
# preset's build:
#
#   sudo apt-get install r-cran-mlbench r-base-core
#   cmake --preset bench && cmake --build build/bench
#   bench/mlbench.sh [RUNS]
#
# Each table is written once as CSV (R's NA as an empty cell) into
# build/bench/mlbench/, with iris from R itself, then timed RUNS times
# (default 3); the median is printed.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out="$here/build/bench/mlbench"
bench="$here/build/bench/bench/discover_bench"
[ -x "$bench" ] || { echo "build the bench preset first" >&2; exit 2; }
command -v Rscript >/dev/null || { echo "Rscript is missing: apt-get install r-base-core r-cran-mlbench" >&2; exit 2; }
mkdir -p "$out"
cd "$out"
if [ ! -f iris.csv ]; then
  Rscript - <<'R'
library(mlbench)
for (d in data(package = "mlbench")$results[, "Item"]) {
  e <- new.env()
  data(list = d, package = "mlbench", envir = e)
  x <- get(d, envir = e)
  if (is.data.frame(x)) write.csv(x, paste0(d, ".csv"), row.names = FALSE, na = "")
}
write.csv(iris, "iris.csv", row.names = FALSE)
R
fi
# One process per table, so that each peak is the table's own.
first=1
for table in ./*.csv; do
  if [ $first = 1 ]; then
    "$bench" --runs "${1:-3}" "$table"
    first=0
  else
    "$bench" --runs "${1:-3}" "$table" | tail -n +2
  fi
done
