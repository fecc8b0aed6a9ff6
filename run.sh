#!/usr/bin/env bash
# Builds tilting-valve (Release, in build/ or $TV_BUILD_DIR) and starts it on
# the current X display.
set -euo pipefail
cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")"
source tests/support/packages.sh

build_dir=${TV_BUILD_DIR:-build}

tv_ensure_packages "${TV_BUILD_PACKAGES[@]}" "${TV_RUN_PACKAGES[@]}"
tv_build "$build_dir" tilting-valve

if [[ -z ${DISPLAY:-} ]] || ! timeout 10 xdpyinfo >/dev/null 2>&1; then
  echo "run.sh: no X display is reachable (DISPLAY='${DISPLAY:-}'); without one, use: xvfb-run -a ./run.sh" >&2
  exit 1
fi
exec "$build_dir/tilting-valve" "$@"
