#!/usr/bin/env bash
# Sets up and builds a preset (release unless another is named), then runs every test under a
# virtual display, as tests that open a window need one.
#   bash scripts/test.sh [release|asan]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

preset="${1:-release}"
bash scripts/setup.sh --tests "$preset"
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --preset "$preset" -j "$(nproc)"
