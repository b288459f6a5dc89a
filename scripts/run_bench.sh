#!/usr/bin/env bash
# Runs the benchmarks under bench/ (on demand only, never part of the tests).
set -euo pipefail
BUILD=${1:-build}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
for b in "$ROOT/$BUILD"/bench/*_bench; do
    [ -x "$b" ] && { echo "== $(basename "$b")"; "$b"; }
done
