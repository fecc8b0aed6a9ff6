# Sourced by run.sh, test.sh and .ci/run: installs the Debian packages that are
# missing, and nothing when all are there (no apt-get update either).

# The build: compiler, CMake and Ninja, Qt 6 Widgets, libjpeg-turbo, GoogleTest
# and Google Benchmark, Xlib and its RandR and DAMAGE extensions for the X test
# harness and the measurements.
TV_BUILD_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libjpeg62-turbo-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libx11-dev libxcb1-dev libxrandr-dev libxdamage-dev
)
# Running the program: a display probe, and xvfb-run for machines without a display.
TV_RUN_PACKAGES=(x11-utils xvfb xauth)
# The window tests and the measurements: X servers, a window manager, real
# input, screenshots, the screen's refresh rate (xrandr).
TV_TEST_PACKAGES=(xvfb xauth xdotool openbox x11-utils x11-xserver-utils imagemagick valgrind)

tv_ensure_packages() {
  local missing=() package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  if ((${#missing[@]} == 0)); then
    return 0
  fi
  echo "Installing: ${missing[*]}" >&2
  local sudo=()
  if ((EUID != 0)); then
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q </dev/null
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
}

# Configures (Release, Ninja) and builds the given targets, or everything.
tv_build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release
  if (($# == 0)); then
    cmake --build "$dir"
  else
    cmake --build "$dir" --target "$@"
  fi
}
