#!/usr/bin/env bash
# Runs a command beside one busy loop per core, as on a shared machine busy on every core, and
# exits with the command's status. The loops end with the command, also when it fails or is
# interrupted (Ctrl-C, SIGTERM).
#   bash scripts/busy.sh [--loops N] COMMAND [ARGS...]
set -uo pipefail
LOOPS=$(nproc)
if [ "${1:-}" = "--loops" ]; then LOOPS=$2; shift 2; fi
if [ $# -eq 0 ]; then
    echo "usage: $0 [--loops N] COMMAND [ARGS...]" >&2
    exit 2
fi
pids=()
end_loops() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
    pids=()
}
trap end_loops EXIT
trap 'end_loops; trap - INT; kill -INT $$' INT
trap 'end_loops; exit 143' TERM
trap 'end_loops; exit 129' HUP
trap 'end_loops; exit 141' PIPE
self=$$
for _ in $(seq "$LOOPS"); do
    # A loop of the shell's own builtins: it spins on a core and forks nothing, and ends by itself
    # once this script is gone (killed so that its traps could not run). Its own traps are the
    # defaults, so the kill above ends it.
    ( trap - INT TERM HUP PIPE EXIT; while kill -0 "$self" 2>/dev/null; do :; done ) &
    pids+=($!)
done
echo "busy.sh: $LOOPS busy loops beside: $*" >&2
"$@"
status=$?
end_loops
exit $status
