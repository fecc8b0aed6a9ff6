#!/usr/bin/env bash
# Builds everything with the tests (Release, in build/ or $TV_BUILD_DIR), starts
# two private X servers and runs ctest; extra arguments go to ctest (e.g. -L unit).
#   TV_BARE_DISPLAY  an Xvfb without a window manager
#   TV_WM_DISPLAY    an Xvfb with openbox, also DISPLAY
# The servers are stopped when the script ends, however it ends; the exit
# status is ctest's.
set -euo pipefail
cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")"
source tests/support/packages.sh

build_dir=${TV_BUILD_DIR:-build}

tv_ensure_packages "${TV_BUILD_PACKAGES[@]}" "${TV_TEST_PACKAGES[@]}"
tv_build "$build_dir"

work=$(mktemp -d "${TMPDIR:-/tmp}/tv-test.XXXXXX")
server_pids=()

stop_servers() {
  local pid
  for pid in "${server_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${server_pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap stop_servers EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Starts an Xvfb on a free display number, which it writes to the -displayfd
# descriptor once it accepts connections; sets REPLY to ":N".
start_xvfb() {
  local name=$1 number_file="$work/$1.display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3>"$number_file" >"$work/$name.log" 2>&1 </dev/null &
  server_pids+=($!)
  local pid=$! tries
  for ((tries = 0; tries < 200; tries++)); do
    if [[ $(cat "$number_file") =~ ^[0-9]+$ ]]; then
      REPLY=":$(cat "$number_file")"
      return 0
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
      break
    fi
    sleep 0.05
  done
  echo "test.sh: Xvfb ($name) did not start:" >&2
  cat "$work/$name.log" >&2
  exit 1
}

# Starts openbox on the display and waits until it manages the screen, which
# it shows by setting _NET_SUPPORTING_WM_CHECK on the root window.
start_openbox() {
  local display=$1
  DISPLAY=$display openbox --sm-disable >"$work/openbox.log" 2>&1 </dev/null &
  server_pids+=($!)
  local pid=$! tries
  for ((tries = 0; tries < 200; tries++)); do
    if xprop -display "$display" -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      return 0
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
      break
    fi
    sleep 0.05
  done
  echo "test.sh: openbox did not take the screen on $display:" >&2
  cat "$work/openbox.log" >&2
  exit 1
}

start_xvfb bare
export TV_BARE_DISPLAY=$REPLY
start_xvfb wm
export TV_WM_DISPLAY=$REPLY
export DISPLAY=$REPLY
start_openbox "$TV_WM_DISPLAY"
echo "test.sh: X servers: bare $TV_BARE_DISPLAY, openbox $TV_WM_DISPLAY" >&2
unset WAYLAND_DISPLAY
# Qt wants a private runtime directory and complains on every start without one.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

status=0
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)" "$@" || status=$?
exit "$status"
