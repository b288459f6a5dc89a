#!/usr/bin/env bash
# Runs every C++ test through ctest and every Python test through pytest.
set -uo pipefail
BUILD=${1:-build}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
JOBS=${JOBS:-$(nproc)}
status=0
# The vendored HiGHS tree differs from its release only where third_party/highs/CHANGES.md says.
bash "$ROOT/scripts/highs_diff.sh" || status=1
(cd "$ROOT/$BUILD" && ctest --output-on-failure -j "$JOBS") || status=1
PYDIR="$ROOT/$BUILD/python"
if [ -d "$ROOT/tests/python" ] && ls "$ROOT"/tests/python/test_*.py >/dev/null 2>&1; then
    # Parallel workers when pytest-xdist is there (scripts/setup.sh installs it), a test file to a
    # worker, as in the sanitizer jobs.
    WORKERS=()
    if /usr/bin/python3 -c "import xdist" 2>/dev/null; then WORKERS=(-n "$JOBS" --dist loadfile); fi
    # tests/docs runs the examples and command lines of README.md and docs/.
    TVX_BUILD="$ROOT/$BUILD" PYTHONPATH="$PYDIR:$ROOT${PYTHONPATH:+:$PYTHONPATH}" /usr/bin/python3 -m pytest -q \
        -p no:cacheprovider "${WORKERS[@]}" "$ROOT/tests/python" "$ROOT/tests/docs"
    rc=$?
    # pytest exits 5 when it collected nothing; that is not a failure here.
    if [ $rc -ne 0 ] && [ $rc -ne 5 ]; then status=1; fi
fi
exit $status
