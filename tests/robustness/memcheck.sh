#!/usr/bin/env bash
# Runs a program that never ends by itself under valgrind's memcheck on Qt's
# offscreen platform: through start-up (the description read, the frames
# decoded, the window shown and activated) and a few ticks, then stops it with
# SIGTERM and reads valgrind's ERROR SUMMARY. Exits 0 for no error, 1 for
# errors (the log is printed), 77 when valgrind is missing.
#
#   memcheck.sh <program>
#   MEMCHECK_RUN_SECONDS   how long it runs once start-up is over (3)
#
# Start-up under valgrind takes seconds and more on a busy machine, so the
# script does not guess it: start-up keeps the CPU busy, the ticks that follow
# (every 500 ms) hardly use it, and the first quiet half second marks the end
# of start-up.
set -euo pipefail

program=$1
run_seconds=${MEMCHECK_RUN_SECONDS:-3}
startup_limit=120

if ! command -v valgrind >/dev/null; then
    echo "memcheck.sh: valgrind is not installed" >&2
    exit 77
fi

log=$(mktemp "${TMPDIR:-/tmp}/tv-memcheck.XXXXXX")
trap 'rm -f "$log"' EXIT

QT_QPA_PLATFORM=offscreen valgrind --tool=memcheck --leak-check=no --track-origins=yes \
    --log-file="$log" "$program" </dev/null &
pid=$!

cpu_ticks() { sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null | awk '{ print $12 + $13 }'; }
quiet_limit=$(($(getconf CLK_TCK) / 20)) # 10 % of a core over half a second

sleep 1
started=0
for ((i = 0; i < startup_limit * 2; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    before=$(cpu_ticks)
    sleep 0.5
    after=$(cpu_ticks)
    if [[ -n $before && -n $after ]] && ((after - before <= quiet_limit)); then
        started=1
        break
    fi
done

if ! kill -0 "$pid" 2>/dev/null; then
    status=0
    wait "$pid" || status=$?
    echo "memcheck.sh: $program ended by itself (status $status) before it was stopped" >&2
    cat "$log" >&2
    exit 1
fi
if ((started == 0)); then
    kill -KILL "$pid"
    echo "memcheck.sh: start-up still busy after $startup_limit s" >&2
    exit 1
fi

sleep "$run_seconds"
kill -TERM "$pid"
wait "$pid" || true

summary=$(grep -o 'ERROR SUMMARY: [0-9]* errors' "$log" || true)
echo "${summary:-no ERROR SUMMARY in the valgrind log}"
if [[ $summary != "ERROR SUMMARY: 0 errors" ]]; then
    cat "$log" >&2
    exit 1
fi
