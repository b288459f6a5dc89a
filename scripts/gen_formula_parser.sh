#!/usr/bin/env bash
# Regenerates the formula-language lexer and parser in encoder/parser from the two grammars with
# Debian's ANTLR 4 tool, then applies the project's scripted edits.
#   scripts/gen_formula_parser.sh           writes the sources into encoder/parser
#   scripts/gen_formula_parser.sh --check   regenerates into a scratch folder and compares
# The normal build never runs this; it needs the antlr4 package and a Java runtime.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v antlr4 >/dev/null || ! command -v java >/dev/null; then
    SUDO=""
    if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi
    $SUDO apt-get update -q
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends antlr4 default-jre-headless
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp encoder/parser/TLexer2.g4 encoder/parser/TParser2.g4 "$work/"
(cd "$work" && antlr4 -Dlanguage=Cpp -package antlr_pp -listener -visitor TLexer2.g4 TParser2.g4)
mkdir -p "$work/out"
/usr/bin/python3 scripts/patch_formula_parser.py "$work" "$work/out"
files=(TLexer2.h TLexer2.cpp TParser2.h TParser2.cpp TParser2Listener.h TParser2Listener.cpp
       TParser2BaseListener.h TParser2BaseListener.cpp TParser2Visitor.h TParser2Visitor.cpp
       TParser2BaseVisitor.h TParser2BaseVisitor.cpp)
if [ "${1:-}" = "--check" ]; then
    status=0
    for f in "${files[@]}"; do
        if ! cmp -s "$work/out/$f" "encoder/parser/$f"; then
            echo "gen_formula_parser: encoder/parser/$f differs from a regeneration"
            status=1
        fi
    done
    [ $status -eq 0 ] && echo "gen_formula_parser: committed sources match a regeneration"
    exit $status
fi
for f in "${files[@]}"; do cp "$work/out/$f" "encoder/parser/$f"; done
echo "gen_formula_parser: sources written to encoder/parser"
