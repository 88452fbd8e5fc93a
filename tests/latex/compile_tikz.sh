#!/usr/bin/env bash
# Compiles one tikzpicture, as fdtools diagram --format tikz writes it, in
# a document that loads no package but tikz, as compile.sh compiles a
# document: no error, no warning, nothing sticking out of the text.
#
# usage: compile_tikz.sh PDFLATEX PICTURE
set -euo pipefail
here=$(dirname "$(realpath "$0")")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
{
  printf '\\documentclass{article}\n\\usepackage{tikz}\n\\begin{document}\n'
  cat "$2"
  printf '\\end{document}\n'
} >"$tmp/picture.tex"
bash "$here/compile.sh" "$1" "$tmp/picture.tex"
