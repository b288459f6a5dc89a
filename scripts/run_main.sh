#!/usr/bin/env bash
# The main job on a bundled sample.
set -euo pipefail
BUILD=${1:-build}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
if [ -x "$ROOT/$BUILD/tvx" ]; then
    WORK=$(mktemp -d)
    trap 'rm -rf "$WORK"' EXIT
    cd "$WORK"
    "$ROOT/$BUILD/tvx" -cnf="$ROOT/samples/queens4.cnf" -dade.algorithm_enable=true -dade.witness_output=true || true
else
    echo "talvex core library built: $ROOT/$BUILD/libtalvex_core.a"
fi
