#!/usr/bin/env bash
# Sets up a Debian 12 machine for Tavix and builds, runs or tests it.
#   scripts/tavix.sh run    install what is missing, build, start Tavix
#   scripts/tavix.sh test   install what is missing, build with sanitizers and run every
#                           test, build the release with tests and benchmarks and run
#                           each benchmark once
#   scripts/tavix.sh deb    install what is missing, build the Debian packages (build-deb/)
# Builds use JOBS (or CMAKE_BUILD_PARALLEL_LEVEL) parallel jobs, one per processor by default.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

# Every Debian package the project needs, to build, run and test.
PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  libsqlcipher-dev sqlcipher
  libdxflib-dev
  mdbtools-dev
  libzip-dev
  libcurl4-openssl-dev ca-certificates
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  fonts-dejavu-core hershey-fonts-data qt6-translations-l10n
  xvfb xauth
  python3-aiosmtpd openssl
  xdg-utils desktop-file-utils
)

# Stops the run when a name apt cannot install: a virtual package (one that
# only other packages provide) or a misspelt one. dpkg never reports a
# virtual name installed, so it would make every run update and install.
require_real_packages() {
  local fake=() candidate
  for p in "$@"; do
    candidate="$(apt-cache policy "$p" 2>/dev/null | sed -n 's/^ *Candidate: *//p')"
    [ -n "$candidate" ] && [ "$candidate" != "(none)" ] || fake+=("$p")
  done
  [ ${#fake[@]} -eq 0 ] && return 0
  echo "scripts/tavix.sh: not an installable Debian package (virtual or misspelt): ${fake[*]}" >&2
  echo "List the real package that provides it in PACKAGES (apt-cache showpkg NAME shows the providers)." >&2
  exit 1
}

# Installs the packages not yet installed; with everything installed it runs
# no apt-get at all (and needs no package mirror).
install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  # Without a mirror the lists already on the machine still tell a real name.
  $sudo apt-get update -qq || echo "scripts/tavix.sh: the package lists could not be refreshed" >&2
  require_real_packages "${missing[@]}"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Parallel jobs of the builds and test runs: JOBS, else CMake's own
# CMAKE_BUILD_PARALLEL_LEVEL, else one per processor.
jobs() { echo "${JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}}"; }

build() {  # build <dir> <cmake args...>
  local dir="$1"; shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$(jobs)"
}

case "${1:-}" in
  run)
    install_packages
    build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVIX_TESTS=OFF -DTAVIX_WERROR=OFF
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
      exec xvfb-run -a build/bin/Tavix
    fi
    exec build/bin/Tavix
    ;;
  test)
    install_packages
    build build-test -DCMAKE_BUILD_TYPE=Debug -DTAVIX_SANITIZE=ON -DTAVIX_TESTS=ON -DTAVIX_WERROR=ON
    # What users and the benchmarks build: optimized, hardened, tests and
    # benchmarks included, warnings as errors (the optimizer warns of more).
    build build-rel -DCMAKE_BUILD_TYPE=Release -DTAVIX_TESTS=ON -DTAVIX_BENCHMARKS=ON -DTAVIX_WERROR=ON
    # Steps that must run before the test suite (fuzzing with a separate
    # clang build, for example); each fails the run on its own.
    for step in scripts/pre-test.d/*.sh; do
      [ -e "$step" ] && bash "$step"
    done
    # Every test, under the sanitizers.
    ctest --test-dir build-test --output-on-failure -j "$(jobs)" --timeout 600
    # The release build's own checks: its hardening, and each benchmark once.
    ctest --test-dir build-rel -L release --output-on-failure --timeout 600
    ;;
  deb)
    install_packages
    # A system package installs to /usr: no library search path in the programs.
    build build-deb -DCMAKE_BUILD_TYPE=Release -DTAVIX_TESTS=OFF -DTAVIX_WERROR=OFF -DCMAKE_INSTALL_PREFIX=/usr
    (cd build-deb && cpack -G DEB)
    ;;
  *)
    echo "usage: $0 run|test|deb" >&2
    exit 2
    ;;
esac
