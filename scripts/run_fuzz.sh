#!/usr/bin/env bash
# Runs every fuzz target of a build on its seeds.
#   run_fuzz.sh <fuzz build folder> <seconds per target>
#       Each libFuzzer target fuzzes for the same time, one after the other, from its seeds and the
#       corpus it kept from earlier runs. A target that fails (a crash, a sanitizer report, a
#       timeout) does not stop the others: each target's end is reported (its executions, or its
#       failure and log), and the script exits non-zero when any failed.
#   run_fuzz.sh <build folder> replay
#       Each target runs once over its seeds and nothing else (the fuzz_seeds test of every build,
#       whose targets are seed replays; a fuzz build's libFuzzer targets run named files the same
#       way). Exits non-zero when any target fails on a seed.
# Every target has seeds: a target whose seed folders are missing or empty fails in both modes.
# What a run leaves (logs, the corpora, the inputs a failure wrote, the seeds as given) stays in
# the build folder, under fuzz_logs, fuzz_corpus, fuzz_artifacts and fuzz_seeds.
set -u
BUILD=${1:?usage: run_fuzz.sh BUILD SECONDS|replay}
MODE=${2:?usage: run_fuzz.sh BUILD SECONDS|replay}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
case "$BUILD" in /*) ;; *) BUILD="$PWD/$BUILD" ;; esac
LOGS="$BUILD/fuzz_logs"
ARTIFACTS="$BUILD/fuzz_artifacts"
case "$MODE" in
replay) ;;
*[!0-9]* | '') echo "run_fuzz: <$MODE> is neither a count of seconds nor replay" >&2; exit 2 ;;
esac
mkdir -p "$LOGS" "$ARTIFACTS"

# name | binary under the build folder | extra arguments | seed folders under tests/data |
# selector bytes (hex): a target that reads its first byte as a choice of road is given every seed
# once after each of these bytes, and every seed as it is when it has none.
TARGETS=(
    "dimacs_fuzz|tests/model/dimacs_fuzz||cnf|00 01 06 07"
    "wcnf_fuzz|tests/model/wcnf_fuzz||wcnf"
    "dade_dimacs_fuzz|tests/dade_engine/dade_dimacs_fuzz||cnf"
    "rure_dimacs_fuzz|tests/rure_engine/rure_dimacs_fuzz||cnf"
    "vaza_dimacs_fuzz|tests/vaza_engine/vaza_dimacs_fuzz||cnf|00 01 02"
    "opb_fuzz|tests/pbl/opb_fuzz||opb"
    "zavi_opb_fuzz|tests/zavi/zavi_opb_fuzz||opb opb_zavi"
    "lp_reader_fuzz|tests/lp/lp_reader_fuzz|-max_len=4096|lp"
    "highs_reader_fuzz|tests/lp/highs_reader_fuzz|-max_len=8192 -timeout=20|highs"
    "highs_files_fuzz|tests/lp/highs_files_fuzz|-max_len=8192 -timeout=20|highs_files"
    "lp_roads_fuzz|tests/lp/lp_roads_fuzz|-max_len=4096 -timeout=20|lp_roads lp highs"
)

# Fills $BUILD/fuzz_seeds/<name> with the target's seeds as it is given them; fails, saying why,
# when a seed folder is missing or no seed is there.
gather_seeds() {
    local name=$1 seeds=$2 selectors=$3 dir="$BUILD/fuzz_seeds/$1" s f b n=0
    rm -rf "$dir"
    mkdir -p "$dir"
    if [ -z "$seeds" ]; then
        echo "fuzz: $name has no seed folder"
        return 1
    fi
    for s in $seeds; do
        if [ ! -d "$ROOT/tests/data/$s" ]; then
            echo "fuzz: the seed folder tests/data/$s of $name is missing"
            return 1
        fi
        for f in "$ROOT/tests/data/$s"/*; do
            [ -f "$f" ] || continue
            if [ -z "$selectors" ]; then
                cp "$f" "$dir/$s-$(basename "$f")"
            else
                for b in $selectors; do
                    { printf "\\x$b"; cat "$f"; } >"$dir/$s-$b-$(basename "$f")"
                done
            fi
            n=$((n + 1))
        done
    done
    if [ $n -eq 0 ]; then
        echo "fuzz: the seed folders of $name ($seeds) hold no seed"
        return 1
    fi
}

failed=0
report=()
for entry in "${TARGETS[@]}"; do
    IFS='|' read -r name binary extra seeds selectors <<<"$entry"
    log="$LOGS/$name.log"
    [ "$MODE" = replay ] && log="$LOGS/$name.replay.log"
    if [ ! -x "$BUILD/$binary" ]; then
        failed=1
        report+=("$(printf '%-20s FAILED  %s is not built' "$name" "$BUILD/$binary")")
        continue
    fi
    if ! why=$(gather_seeds "$name" "$seeds" "$selectors"); then
        failed=1
        report+=("$(printf '%-20s FAILED  %s' "$name" "$why")")
        continue
    fi
    given="$BUILD/fuzz_seeds/$name"
    inputs=$(find "$given" -type f | wc -l)
    if [ "$MODE" = replay ]; then
        # The build folder is the working folder of every run, so nothing lands where the script
        # was started.
        (cd "$BUILD" && "$BUILD/$binary" "$given"/*) >"$log" 2>&1
        status=$?
        if [ $status -eq 0 ]; then
            report+=("$(printf '%-20s clean   %s seeds' "$name" "$inputs")")
        else
            failed=1
            report+=("$(printf '%-20s FAILED  exit %d on a seed: see %s' "$name" $status "$log")")
            grep -E '^Running:' "$log" | tail -1 | sed 's/^/    last /'
            grep -E '^==[0-9]+==ERROR|^SUMMARY|runtime error' "$log" | head -5 | sed 's/^/    /'
        fi
        continue
    fi
    corpus="$BUILD/fuzz_corpus/$name"
    mkdir -p "$corpus"
    echo "fuzz: $name for ${MODE}s from $inputs seeds (log $log)"
    # The first folder is the corpus libFuzzer adds to; the seeds are read from the second. An input
    # that fails is written under fuzz_artifacts.
    # shellcheck disable=SC2086
    (cd "$BUILD" && "$BUILD/$binary" -max_total_time="$MODE" -print_final_stats=1 \
        -artifact_prefix="$ARTIFACTS/$name-" $extra "$corpus" "$given") >"$log" 2>&1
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
if [ "$MODE" = replay ]; then
    echo "fuzz seeds replayed:"
else
    echo "fuzz report (${MODE}s per target):"
fi
printf '  %s\n' "${report[@]}"
exit $failed
