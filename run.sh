#!/usr/bin/env bash
# ./run.sh [options]   set up, build and start the game (options go to tideshift)
# ./run.sh test        set up, build and run every test
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
if [ "${1:-}" = "test" ]; then
    exec bash scripts/test.sh
fi
bash scripts/setup.sh release >&2
exec build/release/src/tideshift "$@"
