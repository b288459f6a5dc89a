#!/usr/bin/env bash
# Runs the benchmarks under bench/ (on demand only, never part of the tests).
set -euo pipefail
BUILD=${1:-build}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
# Debian's clasp is the SAT benchmark's peer (run as a separate program, for the benchmark only).
if ! command -v clasp >/dev/null; then
    apt-get install -y -q --no-install-recommends clasp >/dev/null 2>&1 ||
        (apt-get update -q && apt-get install -y -q --no-install-recommends clasp) || true
fi
# Debian's cbc and glpsol are the LP/MIP benchmark's peers (likewise, for the benchmark only).
for peer in cbc:coinor-cbc glpsol:glpk-utils; do
    command -v "${peer%%:*}" >/dev/null ||
        apt-get install -y -q --no-install-recommends "${peer##*:}" >/dev/null 2>&1 || true
done
# A benchmark that fails (a wrong answer, every run failed) does not stop the others; the script
# then exits non-zero.
status=0
for b in "$ROOT/$BUILD"/bench/*_bench; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    "$b" || { echo "== $(basename "$b") FAILED"; status=1; }
done
exit $status
