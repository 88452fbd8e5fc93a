#!/usr/bin/env bash
# Gradescope runs this once, when the autograder is built: fdtools from the
# .deb zipped with this folder (cpack --preset package makes it).
set -euo pipefail
apt-get update
apt-get install -y /autograder/source/fdtools_*.deb
