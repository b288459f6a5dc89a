#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for the same time each, one after the other. A target
# that fails (a crash, a sanitizer report, a timeout) does not stop the others: each target's end is
# reported (its executions, or its failure and log), and the script exits non-zero when any failed.
# Usage: run_fuzz.sh <fuzz build folder> <seconds per target>
set -u
BUILD=$1
SECONDS_EACH=$2
ROOT=$(cd "$(dirname "$0")/.." && pwd)
LOGS="$BUILD/fuzz_logs"
mkdir -p "$LOGS"

# name | binary under the build folder | extra arguments | seed folders under tests/data
TARGETS=(
    "dimacs_fuzz|tests/model/dimacs_fuzz||"
    "wcnf_fuzz|tests/model/wcnf_fuzz||wcnf"
    "dade_dimacs_fuzz|tests/dade_engine/dade_dimacs_fuzz||"
    "rure_dimacs_fuzz|tests/rure_engine/rure_dimacs_fuzz||"
    "vaza_dimacs_fuzz|tests/vaza_engine/vaza_dimacs_fuzz||"
    "opb_fuzz|tests/pbl/opb_fuzz||opb"
    "zavi_opb_fuzz|tests/zavi/zavi_opb_fuzz||opb opb_zavi"
    "lp_reader_fuzz|tests/lp/lp_reader_fuzz|-max_len=4096|lp"
    "highs_reader_fuzz|tests/lp/highs_reader_fuzz|-max_len=8192 -timeout=20|highs"
    "highs_files_fuzz|tests/lp/highs_files_fuzz|-max_len=8192 -timeout=20|highs_files"
    "lp_roads_fuzz|tests/lp/lp_roads_fuzz|-max_len=4096 -timeout=20|lp_roads lp highs"
)

failed=0
report=()
for entry in "${TARGETS[@]}"; do
    IFS='|' read -r name binary extra seeds <<<"$entry"
    log="$LOGS/$name.log"
    corpus=()
    if [ -n "$seeds" ]; then
        mkdir -p "$BUILD/${name%_fuzz}_corpus"
        corpus+=("$BUILD/${name%_fuzz}_corpus")
        for s in $seeds; do corpus+=("$ROOT/tests/data/$s"); done
    fi
    echo "fuzz: $name for ${SECONDS_EACH}s (log $log)"
    # shellcheck disable=SC2086
    "$BUILD/$binary" -max_total_time="$SECONDS_EACH" -print_final_stats=1 $extra "${corpus[@]}" >"$log" 2>&1
    status=$?
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | tail -1 | grep -o '[0-9]*$')
    if [ $status -eq 0 ]; then
        report+=("$(printf '%-20s clean   %s executions' "$name" "${runs:-?}")")
    else
        failed=1
        report+=("$(printf '%-20s FAILED  exit %d after %s executions: see %s' "$name" $status "${runs:-?}" "$log")")
        grep -E '^==[0-9]+==ERROR|^SUMMARY|Test unit written' "$log" | head -5 | sed 's/^/    /'
    fi
done
echo "fuzz report (${SECONDS_EACH}s per target):"
printf '  %s\n' "${report[@]}"
exit $failed
