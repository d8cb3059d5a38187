#!/usr/bin/env bash
# Runs each libFuzzer target of the fuzz preset (clang, ASan + UBSan) from seed corpora made of
# the game's own files: levels, configuration, test scenarios and settings files the game writes.
#   bash scripts/fuzz.sh                  every target for $TS_FUZZ_SECONDS seconds (default 30)
#   TS_FUZZ_RUNS=10000000 bash scripts/fuzz.sh   every target for that many executions instead
#   TS_FUZZ_TARGETS="fuzz_bindings"      only the named targets
#   TS_FUZZ_JOBS=4                        parallel workers per target (libFuzzer's fork mode; the
#                                         counts printed are the sum over the workers)
# Builds the preset first unless TS_FUZZ_NO_BUILD=1. A finding stops the run (non-zero status) and is
# kept in build/fuzz/findings/ (replay: build/fuzz/tests/fuzz/<target> <file>).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds="${TS_FUZZ_SECONDS:-30}"
runs="${TS_FUZZ_RUNS:-}"
jobs="${TS_FUZZ_JOBS:-1}"
targets="${TS_FUZZ_TARGETS:-fuzz_level_file fuzz_bindings fuzz_scenario fuzz_settings_file}"
build=build/fuzz
if [ "${TS_FUZZ_NO_BUILD:-0}" != 1 ]; then bash scripts/setup.sh fuzz; fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
findings="$build/findings"
mkdir -p "$findings"

seed() {  # seed TARGET FILES...
    local dir="$work/seeds/$1"
    shift
    mkdir -p "$dir"
    for f in "$@"; do [ -f "$f" ] && cp "$f" "$dir/"; done
    return 0
}
seed fuzz_level_file data/levels/*.toml
seed fuzz_bindings data/config/*.toml
seed fuzz_scenario tests/data/scenarios/*.scn
# Settings files as the game leaves them: a fresh one, and one after a won level.
mkdir -p "$work/seeds/fuzz_settings_file"
for n in 1 2; do
    save="$work/save$n"
    if [ "$n" = 1 ]; then
        "$build/src/tideshift" --headless --frames 1 --data-dir "$save" >/dev/null 2>&1 || true
    else
        "$build/src/tideshift" --headless --autoplay --level 1 --data-dir "$save" >/dev/null 2>&1 || true
    fi
    [ -f "$save/settings.db" ] && cp "$save/settings.db" "$work/seeds/fuzz_settings_file/settings$n.db"
done

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
for t in $targets; do
    corpus="$work/corpus/$t"
    mkdir -p "$corpus"
    limit=(-max_total_time="$seconds")
    if [ -n "$runs" ]; then limit=(-runs="$runs"); fi
    parallel=()
    if [ "$jobs" -gt 1 ]; then parallel=(-fork="$jobs"); fi
    echo "== $t: ${runs:+$runs runs}${runs:-$seconds s}"
    (cd "$work" && "$OLDPWD/$build/tests/fuzz/$t" "${limit[@]}" "${parallel[@]}" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$OLDPWD/$findings/$t-" "$corpus" "$work/seeds/$t")
done
