#!/usr/bin/env bash
# Runs the Python tests against a sanitizer build of the module: run_python_sanitized.sh BUILD KIND
# [TESTS...], KIND `address` (ASan and UBSan: every Python test) or `thread` (TSan: the tests marked
# `threads`); TESTS (pytest's paths or node ids) narrow the run, by default tests/python.
# The interpreter is no sanitizer build, so the sanitizer's runtime is preloaded, with libstdc++
# (whose exceptions the runtime intercepts), and every child interpreter the tests start gets the
# same environment (tests/python/child_check.py hands these variables on).
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:?usage: run_python_sanitized.sh BUILD address|thread}
KIND=${2:?usage: run_python_sanitized.sh BUILD address|thread}
shift 2
TESTS=("$@")
[ ${#TESTS[@]} -gt 0 ] || TESTS=("$ROOT/tests/python")
case "$BUILD" in /*) ;; *) BUILD="$ROOT/$BUILD" ;; esac
CXX_COMPILER=${CXX:-g++}
LIBSTDCXX=$("$CXX_COMPILER" -print-file-name=libstdc++.so.6)
SUPPRESSIONS="$ROOT/tests/python/sanitizer"
# Reports go to files, one per process: a test that captures a child's (or its own) standard error
# would otherwise hide them, and a process a report ends may be one whose output nobody reads.
# TVX_SANITIZER_REPORTS names another folder (a run inside a run, as the test of this verdict makes,
# keeps the outer run's reports).
REPORTS=${TVX_SANITIZER_REPORTS:-$BUILD/python-sanitizer-reports}
rm -rf "$REPORTS" "$REPORTS-preload"
mkdir -p "$REPORTS"
case "$KIND" in
address)
    RUNTIME=$("$CXX_COMPILER" -print-file-name=libasan.so)
    # GCC's UBSan runtime is a library of its own beside ASan's, whose report path ASan's runtime
    # answers for it: it is preloaded with a constructor that sets its own path
    # (tests/python/sanitizer/ubsan_report_path.c), so that its reports reach the folder too.
    UBSAN_RUNTIME=$("$CXX_COMPILER" -print-file-name=libubsan.so)
    SHIM="$REPORTS-preload/ubsan_report_path.so"
    mkdir -p "$REPORTS-preload"
    if [ ! -f "$UBSAN_RUNTIME" ] || ! "${CC:-gcc}" -shared -fPIC -O1 -o "$SHIM" \
        "$SUPPRESSIONS/ubsan_report_path.c" -ldl; then
        echo "run_python_sanitized: the UBSan runtime <$UBSAN_RUNTIME> or its report path's preload is missing" >&2
        exit 1
    fi
    PRELOAD="$RUNTIME $UBSAN_RUNTIME $LIBSTDCXX $SHIM"
    # detect_leaks=0: the interpreter does not free its own objects at its end, so a leak report
    # cannot tell the module's leaks from the interpreter's (the C++ tests keep leak detection).
    # allocator_may_return_null=1: a failed allocation is a null result and std::bad_alloc, as
    # without the sanitizer (the tests of huge sizes expect MemoryError, not the sanitizer's abort).
    export ASAN_OPTIONS="detect_leaks=0:allocator_may_return_null=1:log_path=$REPORTS/asan"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$SUPPRESSIONS/ubsan.supp:log_path=$REPORTS/ubsan"
    # Python's objects come from malloc, so that the sanitizer sees a read of a freed one.
    export PYTHONMALLOC=malloc
    SELECT=()
    ;;
thread)
    RUNTIME=$("$CXX_COMPILER" -print-file-name=libtsan.so)
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$SUPPRESSIONS/tsan.supp:log_path=$REPORTS/tsan"
    PRELOAD="$RUNTIME $LIBSTDCXX"
    SELECT=(-m threads)
    ;;
*)
    echo "run_python_sanitized: unknown kind <$KIND>" >&2
    exit 2
    ;;
esac
if [ ! -f "$RUNTIME" ] || [ ! -f "$LIBSTDCXX" ]; then
    echo "run_python_sanitized: the sanitizer runtime <$RUNTIME> or <$LIBSTDCXX> is missing" >&2
    exit 1
fi
export LD_PRELOAD="$PRELOAD"
export TVX_SANITIZER="$KIND"
# Parallel workers when pytest-xdist is there (scripts/setup.sh installs it), a test file to a
# worker: a module's fixtures (test_interpreter_end's children, say) then run once.
WORKERS=()
if /usr/bin/python3 -c "import xdist" 2>/dev/null; then WORKERS=(-n "${JOBS:-$(nproc)}" --dist loadfile); fi
TVX_BUILD="$BUILD" PYTHONPATH="$BUILD/python:$ROOT${PYTHONPATH:+:$PYTHONPATH}" /usr/bin/python3 -m pytest -q \
    -p no:cacheprovider "${WORKERS[@]}" "${SELECT[@]}" "${TESTS[@]}"
rc=$?
# pytest exits 5 when it collected nothing; that is not a failure here.
if [ $rc -eq 5 ]; then rc=0; fi
# Any report fails the run, also one of a child whose test passed.
reports=$(find "$REPORTS" -type f | sort)
if [ -n "$reports" ]; then
    for f in $reports; do
        echo "==== $f"
        head -c 20000 "$f"
    done
    echo "run_python_sanitized: $(echo "$reports" | wc -l) sanitizer reports (above, and in $REPORTS)"
    rc=1
fi
exit $rc
