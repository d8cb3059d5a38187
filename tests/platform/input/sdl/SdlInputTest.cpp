/*
 * Checks the mapping between SDL scancodes and the platform's own keys, in both directions where
 * the pair is one to one. A scancode with no key of its own must come out as Unknown.
 */
#include <gtest/gtest.h>

#include "platform/input/sdl/SdlInput.h"

namespace ts {
namespace {

TEST(SdlKeysTest, KeysAreTheirPlaceOnTheKeyboard) {
    // The letter a layout prints does not matter: only the key's position does.
    const std::pair<SDL_Scancode, Key> cases[] = {
        {SDL_SCANCODE_W, Key::W},
        {SDL_SCANCODE_A, Key::A},
        {SDL_SCANCODE_Z, Key::Z},
        {SDL_SCANCODE_Y, Key::Y},
        {SDL_SCANCODE_1, Key::Num1},
        {SDL_SCANCODE_9, Key::Num9},
        {SDL_SCANCODE_0, Key::Num0},
        {SDL_SCANCODE_F1, Key::F1},
        {SDL_SCANCODE_F12, Key::F12},
        {SDL_SCANCODE_AC_BACK, Key::Escape},
        {SDL_SCANCODE_KP_ENTER, Key::Return},
        {SDL_SCANCODE_CAPSLOCK, Key::Unknown},
    };
    for (const auto& [sc, key] : cases) {
        EXPECT_EQ(keyFromScancode(sc), key) << SDL_GetScancodeName(sc);
        // Escape and Return also have scancodes of their own, so the way back cannot yield the
        // Back or keypad Enter code; Unknown stands for no single scancode.
        if (key != Key::Unknown && sc != SDL_SCANCODE_AC_BACK && sc != SDL_SCANCODE_KP_ENTER) {
            EXPECT_EQ(scancodeFromKey(key), sc) << keyName(key);
        }
    }
}

}  // namespace
}  // namespace ts
