#!/usr/bin/env bash
# Measures the real program under an X server of its own (Xvfb with openbox)
# and prints each figure beside a baseline measured in the same run: start-up
# against an empty Qt window and the frames' decoding, ticks and paints
# against the screen's refresh, CPU against its budget, memory against the
# empty window plus the decoded frames. See bench/README.md for what each figure means.
#
#   bench/run.sh                 build bench/ in build-bench, then measure
#   TV_BENCH_BUILD_DIR=dir       another build tree
#   BENCH_RUNS=n                 runs (or one-second samples) per figure, 5
#   BENCH_LAUNCH_RUNS=n          interleaved start-up runs, BENCH_RUNS but at least 7
#
# Exits 1 when a figure misses its target, 2 when a measurement failed.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${TV_BENCH_BUILD_DIR:-build-bench}
runs=${BENCH_RUNS:-5}
hold_ms=700

fail() {
    echo "bench/run.sh: $*" >&2
    exit 2
}

# --- build -------------------------------------------------------------------
# The same packages as the tests: the build with Google Benchmark, Xvfb,
# openbox, xdotool and xprop.
source tests/support/packages.sh
tv_ensure_packages "${TV_BUILD_PACKAGES[@]}" "${TV_TEST_PACKAGES[@]}"
generator=()
[[ -f $build/CMakeCache.txt ]] || generator=(-G Ninja)
cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DTV_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target tilting-valve tv_bench tv_empty_window tv_startup_probe tv_tick_probe tv_launch_watch tv_tick_floor tv_damage_watch >/dev/null
program=$build/tilting-valve
bench=$build/bench

# --- our own X server and window manager, gone on exit ------------------------
work=$(mktemp -d /tmp/tv-bench.XXXXXX)
pids=()
cleanup() {
    local pid
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Polls a command until it succeeds, for at most $1 seconds, every
# $poll_seconds (0.05); a measurement sets a slower pace, so that the polling
# itself does not take the CPU from what is measured.
poll_seconds=0.05
wait_for() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep "$poll_seconds"
    done
}

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
xvfb_pid=$!
wait_for 10 grep -q '[0-9]' "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(tr -dc '0-9' <"$work/display")
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_for 10 wm_running || fail "openbox did not take the screen"

export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# --- small helpers --------------------------------------------------------------
# The median of the numbers on stdin, one a line.
median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) exit 1; print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The value after a key in a file of "key value" lines.
stamp() { awk -v key="$1" '$1 == key { print $2; exit }' "$2"; }

calc() { awk "BEGIN { printf \"%.${2:-2}f\\n\", ($1) }"; }

clock_ticks=$(getconf CLK_TCK)

# utime + stime of a process, in clock ticks.
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }

# Nanoseconds on a CPU, summed over a process's threads. The scheduler
# counts them exactly, where utime + stime are sampled at the clock tick: a
# cross-check for a process that runs a few microseconds every millisecond.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { printf "%.0f\n", sum }'; }

# CPU cores each of the given processes used over the same second, one
# figure per process, each appended to its own file (utime + stime) and to
# the file's .exact twin (schedstat): cpu_second pid file ...
cpu_second() {
    local pids=() files=() before=() exact=() start end i
    while (($#)); do
        pids+=("$1")
        files+=("$2")
        shift 2
    done
    for i in "${!pids[@]}"; do
        before[i]=$(cpu_ticks "${pids[i]}")
        exact[i]=$(cpu_ns "${pids[i]}")
    done
    start=$(date +%s%N)
    sleep 1
    end=$(date +%s%N)
    for i in "${!pids[@]}"; do
        calc "($(cpu_ticks "${pids[i]}") - ${before[i]}) / $clock_ticks / (($end - $start) / 1e9)" 3 >>"${files[i]}"
        calc "($(cpu_ns "${pids[i]}") - ${exact[i]}) / ($end - $start)" 3 >>"${files[i]}.exact"
    done
}

# Starts the floor programs (a wake-up at each refresh of the screen and
# nothing else, in a bare poll() loop and in Qt's loop) beside a measurement,
# so that both meet the same machine at the same time.
start_floors() {
    local floor
    for floor in poll qt; do
        "$bench/tv_tick_floor" $floor "$refresh_us" >>"$work/floor.$floor" &
        floor_pids[$floor]=$!
        pids+=($!)
    done
}
stop_floors() {
    local floor
    for floor in poll qt; do
        kill "${floor_pids[$floor]}"
        wait "${floor_pids[$floor]}" 2>/dev/null || true
    done
}
declare -A floor_pids

peak_kb() { awk '$1 == "VmHWM:" { print $2 }' "/proc/$1/status"; }

# The pointer waits in a corner of the screen, outside every window, so that
# moving it into a window is a real movement there.
park_pointer() { xdotool mousemove 0 0; }

# Moves the pointer from outside into the middle of a window, in two steps:
# the first arrives with the enter event, the second is a movement over it.
point_into() {
    xdotool mousemove --window "$1" 200 360
    xdotool mousemove --window "$1" 201 361
}

window_of() { timeout 10 xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -1; }

# Waits for a started program to end after Esc; a program that hangs fails.
expect_exit_on_escape() {
    local pid=$1 name=$2 status=0
    xdotool key Escape
    wait_for 5 bash -c "! kill -0 $pid 2>/dev/null" || fail "$name did not end on Esc"
    wait "$pid" || status=$?
    ((status == 0)) || fail "$name ended with status $status on Esc"
}

# --- 1. start-up on every core, on two and on one; memory after start-up ----------
# Each run starts the program, the empty window and the start-up probe on
# each set of cores in turn, so that a change in the machine's load meets
# them all alike. The empty window prints the probe's stamps at the same
# steps, so that the two can be compared step by step.
launch_runs=${BENCH_LAUNCH_RUNS:-$((runs > 7 ? runs : 7))}
all_cores=$(nproc)
core_sets=(all 0,1 0)
declare -A cores_label=([all]="$all_cores cores" [0,1]="2 cores" [0]="1 core")
declare -A map_target=([all]=1.15 [0,1]=1.2 [0]=1.2)
launch() {
    local file=$1 cores=$2
    shift 2
    local pin=()
    [[ $cores == all ]] || pin=(--cpus "$cores")
    "$bench/tv_launch_watch" --hold-ms $hold_ms "${pin[@]}" "$@" >"$work/$file" 2>>"$work/stderr"
}
echo "Measuring start-up ($launch_runs interleaved runs on ${core_sets[*]} cores; display $DISPLAY with openbox)..." >&2
for ((run = 1; run <= launch_runs; run++)); do
    for cores in "${core_sets[@]}"; do
        launch "program.$cores.$run" "$cores" "$program" || fail "tilting-valve: see $(cat "$work/stderr")"
        launch "empty.$cores.$run" "$cores" "$bench/tv_empty_window" || fail "the empty window did not start"
        launch "probe.$cores.$run" "$cores" "$bench/tv_startup_probe" || fail "the start-up probe did not start"
        grep -q first_tick_painted "$work/probe.$cores.$run" || fail "the start-up probe never painted its first tick's frame"
    done
done

# Milliseconds from one stamp to another, one line per run.
span_ms() {
    local name=$1 from=$2 to=$3
    for ((run = 1; run <= launch_runs; run++)); do
        calc "($(stamp "$to" "$work/$name.$run") - $(stamp "$from" "$work/$name.$run")) / 1e6"
    done
}
per_run() {
    local name=$1 key=$2
    for ((run = 1; run <= launch_runs; run++)); do stamp "$key" "$work/$name.$run"; done
}

declare -A map_program map_empty done_after_map
for cores in "${core_sets[@]}"; do
    map_program[$cores]=$(span_ms "program.$cores" spawn_ns map_ns | median)
    map_empty[$cores]=$(span_ms "empty.$cores" spawn_ns map_ns | median)
    done_after_map[$cores]=$(span_ms "probe.$cores" map_ns activated_ns | median)
done
startup_done=$(span_ms probe.all spawn_ns activated_ns | median)
first_tick=$(span_ms probe.all built_ns first_tick_ns | median)
first_tick_painted=$(span_ms probe.all built_ns first_tick_painted_ns | median)
first_tick_one_core=$(span_ms probe.0 built_ns first_tick_painted_ns | median)
hwm_program_started=$(per_run program.all hwm_kb | median)
hwm_empty=$(per_run empty.all hwm_kb | median)

# --- 2. the twenty frames decoded on one core, and the whole build ------------------------
echo "Measuring decoding (tv_bench, $runs repetitions)..." >&2
QT_QPA_PLATFORM=offscreen "$bench/tv_bench" --benchmark_filter='^BM_(DecodeTwentySequentially|BuildForm)' \
    --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true --benchmark_format=csv \
    >"$work/bench.csv" 2>/dev/null || fail "tv_bench failed"
bench_median() { awk -F, -v name="\"$1_median\"" '$1 == name { print $3 }' "$work/bench.csv"; }
decode_twenty=$(bench_median BM_DecodeTwentySequentially)
build_form=$(bench_median BM_BuildForm/real_time)

# --- 3. ticks and paints at Interval 1, running and standing ---------------------
# The screen's refresh rate as the program takes it from the toolkit: the
# current mode's rate, 60 Hz where the screen reports none (Xvfb reports 0).
refresh_hz=$(xrandr 2>/dev/null | awk '{ for (i = 2; i <= NF; i++) if ($i ~ /\*/) { gsub(/[*+]/, "", $i); print $i; exit } }')
[[ -n $refresh_hz && $(calc "$refresh_hz > 0" 0) == 1 ]] || refresh_hz=60
refresh_ms=$(calc "1000 / $refresh_hz" 3)
refresh_us=$(calc "1e6 / $refresh_hz" 0)

echo "Counting ticks and paints (tv_tick_probe, tv_damage_watch; $runs s running, $runs s standing)..." >&2
spans() { grep -c '^span interval_ms=1 ' "$work/ticks.out" || true; }
park_pointer
"$bench/tv_tick_probe" >"$work/ticks.out" 2>>"$work/stderr" &
probe_pid=$!
pids+=($probe_pid)
probe_window=$(window_of $probe_pid)
[[ -n $probe_window ]] || fail "the tick probe showed no window"
# What reaches the screen, seen from outside: the window's damage events.
"$bench/tv_damage_watch" "$probe_window" >"$work/damage.out" 2>>"$work/stderr" &
pids+=($!)
wait_for 10 grep -q activated_ns "$work/ticks.out" || fail "the tick probe never finished start-up"
wait_for 10 grep -q watching_ns "$work/damage.out" || fail "the damage watch did not start"
# Anywhere inside the window the pointer sets the interval to 1 ms.
point_into "$probe_window"
# The first second at 1 ms is left out: it starts with the pointer's arrival.
poll_seconds=0.5
wait_for 20 bash -c "(( \$(grep -c '^span interval_ms=1 ' '$work/ticks.out') >= $runs + 1 ))" || fail "the tick probe did not run at 1 ms"
running_end=$(spans)
xdotool key period
start_floors
wait_for 20 bash -c "(( \$(grep -c '^span interval_ms=1 ' '$work/ticks.out') >= $running_end + $runs + 1 ))" || fail "the tick probe stopped ticking"
stop_floors
poll_seconds=0.05
ticks_floor_qt=$(sed -n 's/^second ticks=\([0-9]*\) .*/\1/p' "$work/floor.qt" | tail -n "$runs" | median)
ticks_floor_poll=$(sed -n 's/^second ticks=\([0-9]*\) .*/\1/p' "$work/floor.poll" | tail -n "$runs" | median)
expect_exit_on_escape $probe_pid tv_tick_probe

# One line per span first..last (1-based among the 1 ms spans) of the probe's
# fields, and of what the damage watch saw in the same span: `paints`, the
# damaged area over the client area's, so that a paint sent in pieces counts
# once, and the percentiles of the time between two damage events.
span_table() {
    local first=$1 last=$2
    grep '^span interval_ms=1 ' "$work/ticks.out" | sed -n "${first},${last}p" |
        awk -v area=$((400 * 720)) '
            FNR == NR { if ($1 == "damage_ns") { n++; t[n] = $2; a[n] = $4 } next }
            {
                delete v
                for (i = 2; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
                damaged = 0; gaps = 0; last = 0
                for (k = 1; k <= n; k++) {
                    if (t[k] < v["start_ns"] || t[k] >= v["end_ns"]) continue
                    damaged += a[k]
                    if (last) g[++gaps] = (t[k] - last) / 1e6
                    last = t[k]
                }
                for (x = 2; x <= gaps; x++) { y = g[x]; for (z = x - 1; z >= 1 && g[z] > y; z--) g[z + 1] = g[z]; g[z + 1] = y }
                printf "ticks_per_s=%.2f changes_per_s=%.2f late_per_s=%.2f paint_events_per_tick=%.3f paints_per_tick=%.3f paints_per_s=%.2f gap_p1_ms=%s gap_p99_ms=%s max_gap_ms=%s screen_gap_p99_ms=%.3f\n",
                    v["ticks"] / v["seconds"], v["changes"] / v["seconds"], v["late"] / v["seconds"],
                    v["ticks"] ? v["paints"] / v["ticks"] : 0, v["ticks"] ? damaged / area / v["ticks"] : 0, damaged / area / v["seconds"],
                    v["gap_p1_ms"], v["gap_p99_ms"], v["max_gap_ms"], gaps ? g[int(0.99 * (gaps - 1) + 0.5) + 1] : 0
                delete g
            }' "$work/damage.out" -
}
span_table 2 "$running_end" | tail -n "$runs" >"$work/spans.running"
span_table $((running_end + 2)) $((running_end + runs + 1)) >"$work/spans.standing"
# The median of one field over a span table.
field() { sed -n "s/.*\<$1=\([-0-9.]*\).*/\1/p" "$2" | median; }
ticks_running=$(field ticks_per_s "$work/spans.running")
changes_running=$(field changes_per_s "$work/spans.running")
paints_per_tick=$(field paints_per_tick "$work/spans.running")
paint_events_per_tick=$(field paint_events_per_tick "$work/spans.running")
paints_running=$(field paints_per_s "$work/spans.running")
late_running=$(field late_per_s "$work/spans.running")
gap_p99=$(field gap_p99_ms "$work/spans.running")
gap_p99_off=$(calc "($gap_p99 - $refresh_ms) < 0 ? ($refresh_ms - $gap_p99) : ($gap_p99 - $refresh_ms)" 3)
gap_p1=$(field gap_p1_ms "$work/spans.running")
gap_max=$(field max_gap_ms "$work/spans.running")
screen_gap_p99=$(field screen_gap_p99_ms "$work/spans.running")
ticks_standing=$(field ticks_per_s "$work/spans.standing")
changes_standing=$(field changes_per_s "$work/spans.standing")
paints_standing=$(field paints_per_s "$work/spans.standing")

# --- 4. CPU of the real program running and standing at Interval 1, its peak memory ------------
echo "Measuring CPU ($runs s running, $runs s standing)..." >&2
park_pointer
"$program" 2>>"$work/program.stderr" &
program_pid=$!
pids+=($program_pid)
program_window=$(window_of $program_pid)
[[ -n $program_window ]] || fail "tilting-valve showed no window"
sleep 1 # start-up is done a few tens of milliseconds after the map
point_into "$program_window"
sleep 1
for ((run = 1; run <= runs; run++)); do
    cpu_second $program_pid "$work/cpu.running" $xvfb_pid "$work/xvfb.running"
done
xdotool key period
start_floors
sleep 1
for ((run = 1; run <= runs; run++)); do
    cpu_second $program_pid "$work/cpu.standing" "${floor_pids[poll]}" "$work/cpu.floor.poll" "${floor_pids[qt]}" "$work/cpu.floor.qt"
done
stop_floors
hwm_program=$(peak_kb $program_pid)
expect_exit_on_escape $program_pid tilting-valve
if grep -q 'run-time error' "$work/program.stderr" "$work/stderr"; then
    fail "a run-time error was reported: $(grep -h 'run-time error' "$work/program.stderr" "$work/stderr")"
fi
cpu_floor_poll=$(median <"$work/cpu.floor.poll")
cpu_floor_qt=$(median <"$work/cpu.floor.qt")
cpu_running=$(median <"$work/cpu.running")
cpu_running_exact=$(median <"$work/cpu.running.exact")
cpu_standing_exact=$(median <"$work/cpu.standing.exact")
cpu_floor_qt_exact=$(median <"$work/cpu.floor.qt.exact")
cpu_floor_poll_exact=$(median <"$work/cpu.floor.poll.exact")
cpu_standing=$(median <"$work/cpu.standing")
cpu_xvfb=$(median <"$work/xvfb.running")

# --- report --------------------------------------------------------------------
missed=0
mb() { calc "$1 * 1024 / 1e6" 1; }
frames_mb=$(calc "20 * 400 * 720 * 4 / 1e6" 1)
memory_budget=$(calc "$(mb "$hwm_empty") + $frames_mb + 8" 1)

# row <figure> <value> <baseline> <baseline's name> [<comparison: >= or <=> <target>]
row() {
    local figure=$1 value=$2 baseline=$3 what=$4 comparison=${5:-} target=${6:-} verdict="" ratio="-"
    if [[ $baseline != - && $(calc "$baseline != 0" 0) == 1 ]]; then ratio=$(calc "$value / $baseline" 3); fi
    if [[ -n $comparison ]]; then
        if [[ $(calc "$value $comparison $target" 0) == 1 ]]; then
            verdict="ok ($comparison $target)"
        else
            verdict="MISSED ($comparison $target)"
            missed=1
        fi
    fi
    printf '%-38s %10s   %10s %-30s %7s  %s\n' "$figure" "$value" "$baseline" "$what" "$ratio" "$verdict"
}

# range_row <figure> <value> <baseline> <baseline's name> <low> <high>: the
# ratio to the baseline, to two places, must lie from low to high.
range_row() {
    local figure=$1 value=$2 baseline=$3 what=$4 low=$5 high=$6 ratio verdict
    ratio=$(calc "$value / $baseline" 3)
    if [[ $(calc "$(calc "$ratio" 2) >= $low && $(calc "$ratio" 2) <= $high" 0) == 1 ]]; then
        verdict="ok (ratio $low - $high)"
    else
        verdict="MISSED (ratio $low - $high)"
        missed=1
    fi
    printf '%-38s %10s   %10s %-30s %7s  %s\n' "$figure" "$value" "$baseline" "$what" "$ratio" "$verdict"
}

printf '\nMedians of %s runs (start-up: %s) or one-second samples; times in ms, memory in MB.\n\n' "$runs" "$launch_runs"
printf '%-38s %10s   %10s %-30s %7s  %s\n' figure value baseline "(baseline is)" ratio target
# ratio_row <figure> <value> <baseline> <baseline's name> <largest ratio>
ratio_row() {
    local figure=$1 value=$2 baseline=$3 what=$4 target=$5 ratio verdict
    ratio=$(calc "$value / $baseline" 3)
    if [[ $(calc "$ratio <= $target" 0) == 1 ]]; then verdict="ok (ratio <= $target)"; else
        verdict="MISSED (ratio <= $target)"
        missed=1
    fi
    printf '%-38s %10s   %10s %-30s %7s  %s\n' "$figure" "$value" "$baseline" "$what" "$ratio" "$verdict"
}
# Step by step against the empty window, both stamped alike (probe runs).
steps() {
    local cores=$1
    row "  exec to main()" "$(span_ms "probe.$cores" spawn_ns main_ns | median)" "$(span_ms "empty.$cores" spawn_ns main_ns | median)" "empty window"
    row "  main() to application object" "$(span_ms "probe.$cores" main_ns application_ns | median)" "$(span_ms "empty.$cores" main_ns application_ns | median)" "empty window"
    row "  application to window shown" "$(span_ms "probe.$cores" application_ns shown_ns | median)" "$(span_ms "empty.$cores" application_ns shown_ns | median)" "empty window"
    row "  shown to mapped" "$(span_ms "probe.$cores" shown_ns map_ns | median)" "$(span_ms "empty.$cores" shown_ns map_ns | median)" "empty window"
}
for cores in "${core_sets[@]}"; do
    ratio_row "exec to window mapped, ${cores_label[$cores]}" "${map_program[$cores]}" "${map_empty[$cores]}" "empty Qt window" "${map_target[$cores]}"
    steps "$cores"
done
row "exec to start-up done" "$startup_done" "$decode_twenty" "20 frames decoded, one core"
row "  main() to window built" "$(span_ms probe.all main_ns built_ns | median)" "$build_form" "buildForm in tv_bench"
for cores in "${core_sets[@]}"; do
    if [[ $cores == 0 ]]; then
        row "  mapped to start-up done, ${cores_label[$cores]}" "${done_after_map[$cores]}" - "" "<=" 30
    else
        row "  mapped to start-up done, ${cores_label[$cores]}" "${done_after_map[$cores]}" - ""
    fi
done
row "first tick after the build" "$first_tick" 500 "the start interval"
row "  its frame painting, after the build" "$first_tick_painted" 500 "the start interval" "<=" 520
row "  the same on 1 core" "$first_tick_one_core" 500 "the start interval" "<=" 520
row "screen refresh rate (Hz)" "$refresh_hz" - "xrandr; 60 where it says 0"
range_row "ticks per second, running" "$ticks_running" "$refresh_hz" "screen refresh" 0.97 1.0
row "  picture changes per second" "$changes_running" "$refresh_hz" "screen refresh"
row "paints per tick, running (X damage)" "$paints_per_tick" 1 "one per tick" ">=" 0.98
row "  paints per second (X damage)" "$paints_running" "$refresh_hz" "screen refresh"
row "  Picture1 paint events per tick" "$paint_events_per_tick" 1 "one per tick"
row "tick-to-tick p99, running" "$gap_p99" "$refresh_ms" "refresh period"
row "  p99 off the refresh period" "$gap_p99_off" - "" "<=" 2
row "  tick-to-tick p1" "$gap_p1" "$refresh_ms" "refresh period"
row "  longest gap between ticks" "$gap_max" "$refresh_ms" "refresh period"
row "  late ticks per second" "$late_running" - ""
row "  paint-to-paint p99 (X damage)" "$screen_gap_p99" "$refresh_ms" "refresh period"
row "ticks per second, standing" "$ticks_standing" "$refresh_hz" "screen refresh"
row "  timer alone in Qt's loop" "$ticks_floor_qt" "$refresh_hz" "screen refresh"
row "  timer alone in a bare poll() loop" "$ticks_floor_poll" "$refresh_hz" "screen refresh"
row "picture changes per second, standing" "$changes_standing" 0 "none" "<=" 0
row "paints per second, standing (X damage)" "$paints_standing" 0 "none" "<=" 0
row "CPU cores, running" "$cpu_running" 0.25 "budget" "<=" 0.25
row "  the same from schedstat" "$cpu_running_exact" 0.25 "budget"
row "CPU cores, standing" "$cpu_standing" "$cpu_floor_qt" "timer alone in Qt's loop" "<=" 0.03
row "  the same from schedstat" "$cpu_standing_exact" "$cpu_floor_qt_exact" "timer alone in Qt's loop"
row "  timer alone in a bare poll() loop" "$cpu_floor_poll" - ""
row "  the same from schedstat" "$cpu_floor_poll_exact" - ""
row "  X server's CPU cores, running" "$cpu_xvfb" - ""
row "peak RSS after start-up" "$(mb "$hwm_program_started")" "$memory_budget" "empty + frames + 8 MB" "<=" "$memory_budget"
row "peak RSS after the CPU run" "$(mb "$hwm_program")" "$memory_budget" "empty + frames + 8 MB" "<=" "$memory_budget"
row "  empty window's peak RSS" "$(mb "$hwm_empty")" - ""
exit $missed
