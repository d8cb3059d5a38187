#!/usr/bin/env bash
# Installs the Debian packages Tideshift needs (only those missing), then configures and builds
# one preset from CMakePresets.json: release unless another is named.
#   bash scripts/setup.sh [--tests] [release|debug|asan|fuzz|ubsan]
# Playing needs only the build and run-time packages; --tests (implied by debug and asan) adds
# what the tests, benchmarks and install checks use.
# Runs apt-get as root, through sudo otherwise; with neither it prints the one command to run.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

tests=0
preset=release
for arg in "$@"; do
    case "$arg" in
        --tests) tests=1 ;;
        release | debug | asan | fuzz | ubsan) preset="$arg" ;;
        *) echo "setup: unknown argument '$arg'; use: bash scripts/setup.sh [--tests] [release|debug|asan|fuzz|ubsan]" >&2; exit 2 ;;
    esac
done
if [ "$preset" != release ]; then tests=1; fi

play_packages=(build-essential cmake ninja-build pkg-config libbullet-dev libsdl2-dev libglm-dev
               libtomlplusplus-dev libstb-dev libsqlite3-dev fonts-dejavu-core mesa-common-dev
               libgl-dev libgl1-mesa-dri libicu-dev libfluidsynth-dev fluid-soundfont-gm
               fonts-league-spartan fonts-material-design-icons-iconfont)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth glslang-tools clang-format
               desktop-file-utils appstream man-db)
# The fuzz and ubsan presets build with clang and its libFuzzer and sanitizer runtimes.
fuzz_packages=(clang libclang-rt-14-dev llvm)
packages=("${play_packages[@]}")
if [ "$tests" = 1 ]; then packages+=("${test_packages[@]}"); fi
if [ "$preset" = fuzz ] || [ "$preset" = ubsan ]; then packages+=("${fuzz_packages[@]}"); fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            as_root=(sudo)
        else
            echo "setup: missing Debian packages and no sudo; as root run: apt-get install -y --no-install-recommends ${missing[*]}" >&2
            exit 1
        fi
    fi
    echo "setup: installing ${missing[*]}"
    "${as_root[@]}" apt-get update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

export CMAKE_GENERATOR="${CMAKE_GENERATOR:-Ninja}"
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
