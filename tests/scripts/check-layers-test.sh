#!/usr/bin/env bash
# The layer check against small source trees, one case each: a file at a path with one include,
# and whether the check must refuse it (with which words) or let it pass.
#   bash tests/scripts/check-layers-test.sh scripts/check-layers.sh
set -uo pipefail
check="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# file | include | expect (pass, or the text the refusal must hold)
cases=(
    'enemies/Shark.cpp|#include "platform/render/gl/GlRenderer.h"|enemies/Shark.cpp:2: includes the device header platform/render/gl/GlRenderer.h'
    'hud/Hud.h|#include <SDL.h>|hud/Hud.h:2: includes the device header <SDL.h>'
    'level/Level.cpp|#include "platform/input/sdl/SdlInput.h"|device header'
    'vehicle/Car.cpp|#include "platform/physics/PhysicsInternal.h"|physics internals'
    'weapons/Gun.cpp|#include <btBulletDynamicsCommon.h>|Bullet header'
    'cameras/Cam.cpp|#include "content/Scenes.h"|scripts code includes content/Scenes.h from the content layer above it'
    'platform/core/World.cpp|#include "enemies/Shark.h"|core code includes enemies/Shark.h from the scripts layer'
    'platform/ui/Ui.cpp|#include "app/App.h"|services code includes app/App.h'
    'platform/core/Sequence.cpp|#include "platform/ui/Ui.h"|core code includes platform/ui/Ui.h from the services layer'
    'content/Scenes.cpp|#include "app/Options.h"|content code includes app/Options.h'
    'enemies/Shark.cpp|#include "platform/physics/Rigidbody.h"|pass'
    'enemies/Shark.cpp|#include "hud/Hud.h"|pass'
    'content/Scenes.cpp|#include "enemies/Shark.h"|pass'
    'platform/render/gl/Gl.cpp|#include <SDL.h>|pass'
    'platform/physics/World.cpp|#include "platform/physics/PhysicsInternal.h"|pass'
    'app/App.cpp|#include "platform/render/gl/DevicePlatform.h"|pass'
    'enemies/Shark.cpp|// #include "content/Scenes.h" in a comment is no include|pass'
)

for entry in "${cases[@]}"; do
    IFS='|' read -r file include expect <<<"$entry"
    tree="$work/case"
    rm -rf "$tree"
    mkdir -p "$tree/$(dirname "$file")"
    printf '#pragma once\n%s\n' "$include" >"$tree/$file"
    out="$(bash "$check" "$tree" 2>&1)"
    rc=$?
    if [ "$expect" = pass ]; then
        if [ "$rc" != 0 ]; then
            echo "FAIL: $file with '$include' must pass; the check said: $out"
            failures=$((failures + 1))
        fi
    elif [ "$rc" = 0 ] || [[ "$out" != *"$expect"* ]]; then
        echo "FAIL: $file with '$include' must be refused with '$expect'; exit $rc, said: $out"
        failures=$((failures + 1))
    fi
done

# A missing folder is a usage fault, not a pass.
if bash "$check" "$work/none" >/dev/null 2>&1; then
    echo "FAIL: a missing source folder must not pass"
    failures=$((failures + 1))
fi

if [ "$failures" != 0 ]; then
    echo "$failures case(s) failed"
    exit 1
fi
echo "all ${#cases[@]} cases behave"
