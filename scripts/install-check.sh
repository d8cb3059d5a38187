#!/usr/bin/env bash
# Installs a built preset into a scratch DESTDIR, checks the desktop files with their validators,
# then moves the source tree away and plays the installed game: a level headless, then a few
# frames in a window (needs a display, e.g. xvfb-run).
#   bash scripts/install-check.sh [release]
set -euo pipefail
src="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="${1:-release}"
build="$src/build/$preset"
work="$(mktemp -d)"
dest="$work/root"
away="$src.moved-away-$$"
moved=0
cleanup() {
    if [ "$moved" = 1 ]; then mv "$away" "$src"; fi
    rm -rf "$work"
}
trap cleanup EXIT

DESTDIR="$dest" cmake --install "$build" >/dev/null
prefix="$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")"
root="$dest$prefix"
echo "install-check: installed into $root"

desktop-file-validate "$root/share/applications/org.tideshift.Tideshift.desktop"
appstreamcli validate --no-net "$root/share/metainfo/org.tideshift.Tideshift.metainfo.xml"
# groff warns about malformed requests on stderr; any warning fails the check.
man_warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/share/man/man6/tideshift.6" 2>&1 >/dev/null)"
if [ -n "$man_warnings" ]; then echo "install-check: the man page has faults: $man_warnings"; exit 1; fi
for size in 16 32 48 64 128 256; do
    test -s "$root/share/icons/hicolor/${size}x${size}/apps/tideshift.png"
done
test -s "$root/share/doc/tideshift/LICENSE"

# From here on the game has only what was installed.
mv "$src" "$away"
moved=1
export HOME="$work/home" XDG_DATA_HOME= XDG_CONFIG_HOME= XDG_STATE_HOME=
mkdir -p "$HOME"
cd "$work"
"$root/bin/tideshift" --version
"$root/bin/tideshift" --headless --autoplay --level 1
"$root/bin/tideshift" --level 2 --frames 60 --screenshot "$work/window.png"
test -s "$work/window.png"
if [ -n "${TS_INSTALL_CHECK_SHOT:-}" ]; then cp "$work/window.png" "$TS_INSTALL_CHECK_SHOT"; fi
echo "install-check: the installed game played with the source tree moved away"
