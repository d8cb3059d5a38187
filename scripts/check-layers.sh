#!/usr/bin/env bash
# Checks every source file's includes against the layers: each library may include its own headers
# and those of the libraries below it, never one above; device headers (gl/, sdl/ and the SDL,
# OpenGL and FluidSynth headers) only from gl/ and sdl/ folders; Bullet and the physics internals
# only from platform/physics. The app at the top picks the platform and may include anything.
#   bash scripts/check-layers.sh [SOURCE_ROOT]     (default: the project's src/)
# Prints one line per fault (file:line: what and the fix) and exits 1 if there is any.
set -euo pipefail
root="${1:-$(dirname "${BASH_SOURCE[0]}")/../src}"
if [ ! -d "$root" ]; then
    echo "check-layers: no source folder at $root; pass the src/ folder to check" >&2
    exit 2
fi
cd "$root"

find . -type f \( -name '*.h' -o -name '*.cpp' \) -print | sed 's|^\./||' | sort | while read -r f; do
    awk -v file="$f" '
    # The library a path under src/ belongs to.
    function lib(p) {
        if (p ~ /^platform\/[^\/]+\/(gl|sdl)\//) return "device"
        if (p ~ /^platform\/log\//) return "log"
        if (p ~ /^platform\/files\//) return "files"
        if (p ~ /^platform\/maths\//) return "maths"
        if (p ~ /^platform\/core\//) return "core"
        if (p ~ /^platform\/settings\//) return "settings"
        if (p ~ /^platform\/physics\//) return "physics"
        if (p ~ /^platform\/headless\//) return "headless"
        if (p ~ /^platform\//) return "services"
        if (p ~ /^(progress|level|hud|vehicle|weapons|enemies|cameras|frontend|ads)\//) return "scripts"
        if (p ~ /^content\//) return "content"
        if (p ~ /^app\//) return "app"
        return ""
    }
    BEGIN {
        # What each library may include besides itself.
        # (The same order as the libraries in src/CMakeLists.txt: a new library gets a line here.)
        below["log"] = ""
        below["files"] = " log "
        below["maths"] = ""
        below["core"] = " log files maths "
        below["settings"] = " log files "
        below["services"] = " log files maths core settings "
        below["physics"] = " log files maths core settings services "
        below["device"] = " log files maths core settings services physics "
        below["headless"] = " log files maths core settings services physics "
        below["scripts"] = " log files maths core settings services physics "
        below["content"] = " log files maths core settings services physics scripts "
        self = lib(file)
    }
    /^[ \t]*#[ \t]*include[ \t]*[<"]/ {
        line = $0
        sub(/^[ \t]*#[ \t]*include[ \t]*/, "", line)
        quote = substr(line, 1, 1)
        target = substr(line, 2)
        sub(/[">].*$/, "", target)
        if (self == "" || self == "app") next
        if (quote == "<") {
            if (target ~ /^(SDL|SDL2\/|GL\/|GLES[0-9]*\/|fluidsynth)/ && self != "device")
                printf "%s:%d: includes the device header <%s>; only gl/ and sdl/ folders may: go through a platform interface\n", file, FNR, target
            else if (target ~ /^(bt|Bullet|bullet\/|LinearMath\/)/ && self != "physics")
                printf "%s:%d: includes the Bullet header <%s>; only platform/physics may: use its Rigidbody, Collider and PhysicsWorld\n", file, FNR, target
            next
        }
        if (target !~ /\//) next  # beside this file
        other = lib(target)
        if (other == "") next
        if (target == "platform/physics/PhysicsInternal.h" && self != "physics") {
            printf "%s:%d: includes the physics internals %s; only platform/physics may: use its public headers\n", file, FNR, target
            next
        }
        if (other == self || index(below[self], " " other " ") > 0) next
        if (other == "device")
            printf "%s:%d: includes the device header %s; only gl/ and sdl/ folders (and the app) may: go through a platform interface\n", file, FNR, target
        else
            printf "%s:%d: %s code includes %s from the %s layer above it; move the shared part down or turn the dependency round\n", file, FNR, self, target, other
    }' "$f"
done | awk '{ print; n++ } END { if (n) { printf "check-layers: %d include(s) break the layers\n", n > "/dev/stderr"; exit 1 } }'
