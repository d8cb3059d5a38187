#!/usr/bin/env bash
# Installs the Debian packages Tideshift needs (only those missing), then configures and builds
# one preset from CMakePresets.json: release unless another is named.
#   bash scripts/setup.sh [release|debug|asan]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

packages=(build-essential cmake ninja-build pkg-config libbullet-dev libsdl2-dev libglm-dev
          libtomlplusplus-dev libstb-dev libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev
          fonts-dejavu-core xvfb xauth mesa-common-dev libgl-dev libgl1-mesa-dri glslang-tools
          libicu-dev libfluidsynth-dev fluid-soundfont-gm fonts-league-spartan fonts-material-design-icons-iconfont)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    as_root=()
    if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
    "${as_root[@]}" apt-get update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

preset="${1:-release}"
export CMAKE_GENERATOR="${CMAKE_GENERATOR:-Ninja}"
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
