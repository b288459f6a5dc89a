#!/usr/bin/env bash
# The main job: DADE solves a bundled sample formula through the host program, run in a scratch
# folder (so its log stays out of the repository). The host's exit status is the run's result
# status: 0 (no engine enabled), 10, 20 and 30 are answers (the script then exits 0); anything else
# is a failure.
set -euo pipefail
BUILD=${1:-build}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
# The sample is solved by DADE, which prints the answer ("s" and "v" lines).
ENGINE_ARGS=(-dade.algorithm_enable=true -dade.witness_output=true)
if [ -x "$ROOT/$BUILD/tvx" ]; then
    WORK=$(mktemp -d)
    trap 'rm -rf "$WORK"' EXIT
    cd "$WORK"
    status=0
    "$ROOT/$BUILD/tvx" -cnf="$ROOT/samples/queens4.cnf" "${ENGINE_ARGS[@]}" || status=$?
    case $status in
        0|10|20|30) ;;
        *) echo "tvx ended with status $status" >&2; exit 1 ;;
    esac
    # The same sample solved by RURE.
    status=0
    "$ROOT/$BUILD/tvx" -cnf="$ROOT/samples/queens4.cnf" -rure.algorithm_enable=true -rure.witness_output=true || status=$?
    case $status in
        0|10|20|30) ;;
        *) echo "tvx (RURE) ended with status $status" >&2; exit 1 ;;
    esac
else
    echo "talvex core library built: $ROOT/$BUILD/libtalvex_core.a"
fi
# The Python main road: the colouring example (clauses) and the queens example (an hb_encoder Model,
# in container and in encoder mode),
# when the Python module was built.
if compgen -G "$ROOT/$BUILD/python/dulmet/talvex*.so" > /dev/null; then
    PYWORK=$(mktemp -d)
    (cd "$PYWORK" && PYTHONPATH="$ROOT/$BUILD/python" /usr/bin/python3 "$ROOT/examples/colouring.py")
    (cd "$PYWORK" && PYTHONPATH="$ROOT/$BUILD/python:$ROOT" /usr/bin/python3 "$ROOT/examples/queens.py")
    # the same model built by the formula encoder
    (cd "$PYWORK" && PYTHONPATH="$ROOT/$BUILD/python:$ROOT" /usr/bin/python3 "$ROOT/examples/queens.py" encoder)
    rm -rf "$PYWORK"
fi
