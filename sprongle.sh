#!/usr/bin/env bash
# Sets up a Debian machine for Sprongle, builds it, and then plays or tests.
#
#   ./sprongle.sh [play] [GAME OPTIONS...]   install what is missing, build, play
#   ./sprongle.sh test [CTEST OPTIONS...]    install what is missing, build, run every test
#   ./sprongle.sh build                      install what is missing and build
#   ./sprongle.sh deps                       only install the missing Debian packages
#
# Environment: BUILD_DIR (default: build), BUILD_TYPE (default: RelWithDebInfo),
# SPRONGLE_SANITIZE (address or thread), SPRONGLE_WERROR (ON to fail on warnings),
# SPRONGLE_CONTENT_FROM (a built folder whose content this build takes, see README),
# SPRONGLE_LINKER (default: lld where it is installed).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build_dir=${BUILD_DIR:-$here/build}
build_type=${BUILD_TYPE:-RelWithDebInfo}

die() { printf 'sprongle.sh: %s\n' "$*" >&2; exit 1; }

missing_packages() {
  local pkg
  sed -e 's/#.*//' -e 's/[[:space:]]//g' "$here/debian-packages.txt" | while read -r pkg; do
    [ -n "$pkg" ] || continue
    if ! dpkg-query -W -f='${Status}\n' "$pkg" 2>/dev/null | grep -q '^install ok installed$'; then
      printf '%s\n' "$pkg"
    fi
  done
}

install_packages() {
  command -v dpkg-query >/dev/null 2>&1 || die "this script sets up Debian machines; install the packages in debian-packages.txt by hand"
  local missing
  missing=$(missing_packages | tr '\n' ' ')
  [ -n "${missing// /}" ] || return 0
  printf 'sprongle.sh: installing missing packages: %s\n' "$missing"
  local run=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || die "not root and no sudo: as root, run: apt-get install $missing"
    run=(sudo)
  fi
  # shellcheck disable=SC2086
  "${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q ||
    die "apt-get update failed"
  # shellcheck disable=SC2086
  "${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing ||
    die "apt-get install failed for: $missing"
}

build() {
  local linker=
  command -v ld.lld >/dev/null 2>&1 && linker=lld
  cmake -S "$here" -B "$build_dir" -G Ninja \
    -DCMAKE_BUILD_TYPE="$build_type" \
    -DSPRONGLE_SANITIZE="${SPRONGLE_SANITIZE:-}" \
    -DSPRONGLE_WERROR="${SPRONGLE_WERROR:-OFF}" \
    -DSPRONGLE_CONTENT_FROM="${SPRONGLE_CONTENT_FROM:-}" \
    -DSPRONGLE_LINKER="${SPRONGLE_LINKER-$linker}" >/dev/null
  cmake --build "$build_dir" --parallel "$(nproc)"
}

cmd=${1:-play}
[ $# -gt 0 ] && shift
case "$cmd" in
  deps)  install_packages ;;
  build) install_packages; build ;;
  test)
    install_packages; build
    ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"
    ;;
  play)
    install_packages; build
    [ -x "$build_dir/sprongle" ] || die "the game program is not built yet (no $build_dir/sprongle)"
    exec "$build_dir/sprongle" "$@"
    ;;
  -h|--help|help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//' ;;
  *) die "unknown command '$cmd' (play, test, build or deps; --help for more)" ;;
esac
