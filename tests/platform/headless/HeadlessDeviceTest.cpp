/*
 * Checks that a device without a window turns queued key events into per-frame key state, and that
 * creating one clears old input and marks the run headless. Events queued before beginFrame show
 * in that frame, and a tap's release follows one frame later. Input and Application are shared by
 * the whole process.
 */
#include <gtest/gtest.h>

#include "platform/application/Application.h"
#include "platform/headless/HeadlessDevice.h"

namespace ts {
namespace {

struct Seen {
    bool down, held, up;
    bool operator==(const Seen&) const = default;
};

Seen see(Key k) {
    return {Input::getKeyDown(k), Input::getKey(k), Input::getKeyUp(k)};
}

TEST(HeadlessDevice, KeyEventsBecomeEdgesOfTheFollowingFrames) {
    using E = HeadlessDevice::KeyEvent;
    struct Case {
        const char* name;
        // In "tap then hold" the press meets the release due from the tap, so frame 2 is held
        // without an edge. A second tap there shows both edges at once.
        std::vector<std::vector<E>> queued;  // per frame, before its beginFrame
        std::vector<Seen> expected;          // per frame
    } cases[] = {
        {"tap", {{E::Tap}, {}, {}}, {{true, true, false}, {false, false, true}, {false, false, false}}},
        {"hold",
         {{E::Press}, {}, {E::Release}},
         {{true, true, false}, {false, true, false}, {false, false, true}}},
        {"tap then hold",
         {{E::Tap}, {E::Press}, {}},
         {{true, true, false}, {false, true, false}, {false, true, false}}},
        {"tap twice", {{E::Tap}, {E::Tap}}, {{true, true, false}, {true, true, true}}},
    };
    for (const auto& c : cases) {
        // A new device per case also clears the key that "tap then hold" leaves held.
        HeadlessDevice device;
        for (std::size_t f = 0; f < c.queued.size(); ++f) {
            for (E e : c.queued[f]) device.queueKey(Key::Escape, e);
            device.beginFrame();
            EXPECT_EQ(see(Key::Escape), c.expected[f]) << c.name << ", frame " << f + 1;
        }
    }
}

TEST(HeadlessDevice, StartsFromCleanInputAndMarksTheRunHeadless) {
    // Resetting first keeps an earlier device's headless mark from passing the check below.
    Application::resetForTests();
    Input::press(Key::A);
    HeadlessDevice device(HeadlessConfig{0.0, 1920, 1080});
    EXPECT_FALSE(Input::getKey(Key::A));
    EXPECT_TRUE(Application::isHeadless());
    EXPECT_DOUBLE_EQ(device.frameSeconds(), 1.0 / 60.0);  // a frame time of 0 would stop time
    Application::resetForTests();
}

}  // namespace
}  // namespace ts
