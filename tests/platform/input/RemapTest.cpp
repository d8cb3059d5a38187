/*
 * Checks how player remaps are laid over the shipped binding table. Tests load the shipped config,
 * pass remaps by action id and input name, then read the result back as grouped actions or query
 * it for conflicts. The expectations depend on the contents of config/bindings.toml, so a change
 * to the shipped bindings can fail them without any change in the remap code.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/files/GameFiles.h"
#include "platform/input/Remap.h"

namespace ts {
namespace {

BindingTable shipped() {
    return BindingTable::load(GameFiles::dataPath("config/bindings.toml"));
}

// Returns a pointer into the given list, or null when no action has that id. The list must outlive
// the pointer.
const RemapAction* action(const std::vector<RemapAction>& all, const std::string& id) {
    auto it = std::find_if(all.begin(), all.end(), [&](const RemapAction& a) { return a.id == id; });
    return it == all.end() ? nullptr : &*it;
}

TEST(RemapTest, ControlsThatShareTheirInputsAreOneActionAndEveryDirectionIsItsOwn) {
    auto actions = remapActions(shipped());
    const RemapAction* pause = action(actions, "PauseButton");
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->members, (std::vector<std::string>{"PauseButton", "ResumeButton"}));
    EXPECT_EQ(action(actions, "ResumeButton"), nullptr);
    const RemapAction* forward = action(actions, "Joystick1.vertical+");
    ASSERT_NE(forward, nullptr);
    EXPECT_EQ(forward->label, "Forward");
    EXPECT_EQ(forward->keys, (std::vector<Key>{Key::W, Key::Up}));
}

TEST(RemapTest, WasdMovedOnePlaceByPositionForAGermanKeyboard) {
    // A QWERTZ player who wants the keys under the left hand one row down: the key that prints
    // Y there sits where US keyboards have Z. Remaps are stored by position names.
    RemapNames keys{{"Joystick1.vertical+", {"Z"}}, {"Joystick1.vertical-", {"X"}}, {"PauseButton", {"O"}}};
    std::vector<std::string> problems;
    // The empty braces are the pad remaps, so only keys change here.
    BindingTable t = remapped(shipped(), keys, {}, &problems);
    EXPECT_TRUE(problems.empty());
    auto actions = remapActions(t);
    EXPECT_EQ(action(actions, "Joystick1.vertical+")->keys, std::vector<Key>{Key::Z});
    EXPECT_EQ(action(actions, "Joystick1.vertical-")->keys, std::vector<Key>{Key::X});
    // Pause and resume moved together.
    for (const auto& b : t.buttons)
        if (b.control == "PauseButton" || b.control == "ResumeButton")
            EXPECT_EQ(b.keys, std::vector<Key>{Key::O});
    // The rest is as shipped.
    EXPECT_EQ(action(actions, "FireButton")->keys, action(remapActions(shipped()), "FireButton")->keys);
}

TEST(RemapTest, BadRemapsAreSkippedAndNamed) {
    // Four entries cannot be used: the unknown control, F11 and Nope as keys, and Q as a pad
    // input. Space shares a list with two bad names and still has to be kept.
    RemapNames keys{{"NoSuchControl", {"A"}}, {"FireButton", {"F11", "Space", "Nope"}}};
    RemapNames pad{{"FireButton", {"Q"}}};
    std::vector<std::string> problems;
    BindingTable t = remapped(shipped(), keys, pad, &problems);
    EXPECT_EQ(problems.size(), 4u);
    // The temporary action list lives until the end of the full expression, so the pointer is
    // still valid while its keys are compared.
    EXPECT_EQ(action(remapActions(t), "FireButton")->keys, std::vector<Key>{Key::Space});
    EXPECT_TRUE(action(remapActions(t), "FireButton")->pad.empty());
}

TEST(RemapTest, AKeyInUseIsAConflictNamingItsAction) {
    BindingTable t = shipped();
    struct Case {
        std::string action;
        Key key;
        // No value means the key is free for that action.
        std::optional<std::string> conflict;
    } cases[] = {
        {"FireButton", Key::T, "Transform"},
        {"FireButton", Key::Space, std::nullopt},  // its own key
        {"Joystick1.vertical+", Key::S, "Back"},
        {"ResumeButton", Key::P, std::nullopt},  // pause's key is resume's own
        {"LightButton", Key::Tab, "menu navigation"},
        {"LightButton", Key::K, std::nullopt},
        {"SelectVehicleButton", Key::T, std::nullopt},  // the garage's keys are apart from play's
        {"SelectVehicleButton", Key::B, "Buy vehicle"},
    };
    // The queries leave the shipped table as it is, so the rows don't depend on each other.
    for (const auto& c : cases)
        EXPECT_EQ(keyConflict(t, c.action, c.key), c.conflict) << c.action << " " << keyName(c.key);
    EXPECT_EQ(padConflict(t, "FireButton", *PadInput::fromName("Y")),
              std::optional<std::string>("Transform"));
}

}  // namespace
}  // namespace ts
