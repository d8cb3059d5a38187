/*
 * Drives the consent screen, the start and main menus, the mission briefing and the level
 * selection frame by frame, and checks scene names, panels, texts, sounds, log lines and stored
 * values. Making a MenuWorld resets the process-wide stores, so a test writes its settings after
 * that and before open(), where the scene finds them as it starts. A click acts at once on panels
 * and sounds, while the scene change it asks for is seen only after the next frame; the checks are
 * placed in that order.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "ads/MediationSettings.h"
#include "cameras/CameraTarget.h"
#include "cameras/SmoothFollow.h"
#include "content/FrontendScenes.h"
#include "content/LevelData.h"
#include "frontend/AnimSceneController.h"
#include "frontend/FrontendFixture.h"
#include "frontend/LevelSelection.h"
#include "frontend/MenuPages.h"
#include "platform/application/Application.h"
#include "platform/audio/Audio.h"
#include "platform/log/Log.h"
#include "platform/maths/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/settings/Settings.h"

namespace ts {
namespace {

using test::MenuWorld;

// Counts the log lines with exactly this text that came after `mark`. Take the mark from
// Log::lastSeq() just before the action; the strict comparison leaves out the line the mark itself
// belongs to.
int linesSince(std::uint64_t mark, const std::string& text) {
    int n = 0;
    for (const auto& l : Log::history())
        if (l.seq > mark && l.text == text) ++n;
    return n;
}

// ---------------------------------------------------------------- consent

TEST(ConsentScreenTest, AnswersOnceAndAppliesTheStoredAnswerAfterwards) {
    // The optionals are what the store holds before the scene opens, and nullopt leaves the key
    // unwritten. A null button means that no panel is expected and nothing is pressed.
    struct Case {
        const char* name;
        std::optional<int> termsShown, userConsent;
        const char* button;  // pressed when the panel shows
        bool panel;
        int storedTerms, storedConsent;
        bool consent;
    };
    // The last row fixes two rules: an answer other than 0 or 1 counts as consent, and stored
    // values are left as they were, so 5 and 3 are not turned into 1 and 1.
    const Case cases[] = {
        {"fresh save, agree", std::nullopt, std::nullopt, "Agree", true, 1, 1, true},
        {"fresh save, decline", std::nullopt, std::nullopt, "Decline", true, 1, 0, false},
        {"answered yes", 1, 1, nullptr, false, 1, 1, true},
        {"answered no", 1, 0, nullptr, false, 1, 0, false},
        {"any other answer counts as yes", 5, 3, nullptr, false, 5, 3, true},
    };
    // Each case gets its own MenuWorld, whose environment clears the settings; otherwise the
    // answer stored by one case would keep the panel away in the next.
    for (const auto& c : cases) {
        MenuWorld m;
        if (c.termsShown) Settings::setInt("TermsShown", *c.termsShown);
        if (c.userConsent) Settings::setInt("userConsent", *c.userConsent);
        m.open(kConsentSceneName);
        EXPECT_EQ(m.active("Canvas/TermsPanel"), c.panel) << c.name;
        if (c.button) {
            // One more frame without a press shows that the scene stays put by itself; without it,
            // a scene that moved on unasked would pass unnoticed.
            m.frame();
            EXPECT_EQ(m.w.activeSceneName(), kConsentSceneName) << c.name << ": waits for the answer";
            ASSERT_TRUE(m.button(std::string("Canvas/TermsPanel/") + c.button)->click()) << c.name;
        }
        // This frame serves both kinds of case: it carries out the change asked for by the click,
        // or the one the scene asks for itself when an answer was already stored.
        m.frame();
        EXPECT_EQ(m.w.activeSceneName(), "Start_menu") << c.name;
        EXPECT_EQ(Settings::getInt("TermsShown"), c.storedTerms) << c.name;
        EXPECT_EQ(Settings::getInt("userConsent"), c.storedConsent) << c.name;
        EXPECT_EQ(MediationSettings::userConsent, c.consent) << c.name;
    }
}

TEST(ConsentScreenTest, ThePrivacyPolicyOpensWithoutAnswering) {
    MenuWorld m;
    m.open(kConsentSceneName);
    ASSERT_TRUE(m.button("Canvas/TermsPanel/Privacy")->click());
    m.frame();
    // The whole list is compared, so a page opened twice, or another page beside it, would fail
    // too.
    EXPECT_EQ(Application::lastOpenedUrls(), std::vector<std::string>{MenuPages::current().privacy});
    EXPECT_EQ(m.w.activeSceneName(), kConsentSceneName);
    EXPECT_EQ(Settings::getInt("TermsShown"), 0);
}

// The window shows the game's first scene at once: its panel over open water first, the seabed
// behind it on the next frame, seen from where the camera drifts round it. Later menus come whole.
TEST(MenuBackdropTest, TheFirstSceneShowsItsPanelAFrameBeforeItsSeabed) {
    MenuWorld m;
    m.open(kConsentSceneName);
    EXPECT_TRUE(m.active("Canvas/TermsPanel"));
    EXPECT_EQ(m.find("Backdrop"), nullptr) << "the first frame draws only the panel";
    ASSERT_NE(m.find("MainCamera"), nullptr);
    m.frame();
    GameObject* backdrop = m.find("Backdrop");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_GT(backdrop->childCount(), 0u);
    // Level 2's seabed, circled at 34 units: the camera is already on its circle in this frame.
    auto level = loadLevel(2, nullptr);
    ASSERT_TRUE(level);
    Vec3 cam = m.find("MainCamera")->transform().position();
    Vec3 start = level->start.position;
    // The distance is taken on the ground plane only, from x and z, because the camera's height is
    // no part of the circle. A camera at x 44, z 20 round a start at x 10, z 20 would give 34. The
    // tolerance of one unit leaves room for the drift.
    EXPECT_NEAR(glm::length(Vec2(cam.x - start.x, cam.z - start.z)), 34.0f, 1.0f);

    ASSERT_TRUE(m.button("Canvas/TermsPanel/Agree")->click());
    m.frame();
    ASSERT_EQ(m.w.activeSceneName(), "Start_menu");
    EXPECT_NE(m.find("Backdrop"), nullptr) << "a scene after the first is built whole";
}

// ---------------------------------------------------------------- start and main menus

// Sets LC_ALL for one test and puts it back.
class ScopedLocale {
public:
    // The old value is copied into a string before setenv, as the pointer from getenv may not
    // survive the change. Declare the object before the MenuWorld: the scene then opens under the
    // new locale, and the world is gone before the old one returns.
    explicit ScopedLocale(const char* value) {
        if (const char* v = std::getenv("LC_ALL")) saved_ = v;
        ::setenv("LC_ALL", value, 1);
    }
    // Runs also when an ASSERT leaves the test early, so the locale does not leak into the tests
    // that follow.
    ~ScopedLocale() {
        if (saved_)
            ::setenv("LC_ALL", saved_->c_str(), 1);
        else
            ::unsetenv("LC_ALL");
    }

private:
    // Empty when LC_ALL was not set at all; the destructor then removes the variable and does not
    // leave an empty one behind.
    std::optional<std::string> saved_;
};

TEST(MmHandlerTest, ShowsTheGarageCurrencyInTheUsersNumberFormat) {
    struct Case {
        const char* locale;
        std::optional<int> xp;
        const char* shown;
    };
    // The three leading spaces are part of the label. The separator comes from the locale, and C
    // has none. A missing XP reads as 0, and the last row is the largest int, to show that ten
    // digits are grouped right.
    const Case cases[] = {
        {"en_US.UTF-8", 12500, "   12,500"},
        {"de_DE.UTF-8", 12500, "   12.500"},
        {"C", 12500, "   12500"},
        {"en_US.UTF-8", std::nullopt, "   0"},
        {"en_GB.UTF-8", 2147483647, "   2,147,483,647"},
    };
    for (const auto& c : cases) {
        ScopedLocale locale(c.locale);
        MenuWorld m;
        if (c.xp) Settings::setInt("XP", *c.xp);
        m.open("Start_menu");
        EXPECT_EQ(m.text("Canvas/XP/Amount"), c.shown) << c.locale;
    }
}

TEST(MmHandlerTest, BackKeyAsksBeforeQuittingAndYesQuits) {
    MenuWorld m;
    m.open("Start_menu");
    EXPECT_FALSE(m.active("Canvas/ExitPanel"));
    // The key stays down after this call until keyUp, which is what lets the test check below that
    // holding it does not open the panel again.
    m.keyDown(Key::Escape);
    EXPECT_TRUE(m.active("Canvas/ExitPanel"));
    m.button("Canvas/ExitPanel/Panel/No")->click();
    EXPECT_FALSE(m.active("Canvas/ExitPanel"));
    m.frame();  // held, not gone down again: the panel stays shut
    EXPECT_FALSE(m.active("Canvas/ExitPanel"));
    // The key has to come up before the next keyDown can count as a new press.
    m.keyUp(Key::Escape);
    EXPECT_FALSE(Application::quitRequested());
    m.keyDown(Key::Escape);
    m.button("Canvas/ExitPanel/Panel/Yes")->click();
    EXPECT_TRUE(Application::quitRequested());
}

TEST(MmHandlerTest, PlayShowsTheLoadingScreenAndGoesToTheGarage) {
    MenuWorld m;
    m.open("Start_menu");
    // Drops the sounds played while the scene opened, so that the count below covers this click
    // alone.
    Audio::clearPlays();
    m.button("Canvas/Play")->click();
    // Checked before a frame runs: the loading screen must come up within the click itself, since
    // the next frame already brings the garage.
    EXPECT_TRUE(m.active("Canvas/Loading"));
    EXPECT_EQ(Audio::countPlays("button_click"), 1);
    m.frame();
    EXPECT_EQ(m.w.activeSceneName(), "Vehicle");
}

TEST(MmHandlerTest, OutsidePagesOpenTheConfiguredAddresses) {
    MenuWorld m;
    m.open("Start_menu");
    const MenuPages& pages = MenuPages::current();
    m.button("Canvas/MoreGames")->click();
    m.button("Canvas/Privacy")->click();
    m.button("Canvas/RateUs")->click();
    // The list keeps the order of the presses, so this also shows that each button opens its own
    // page and not a neighbour's.
    EXPECT_EQ(Application::lastOpenedUrls(),
              (std::vector<std::string>{pages.moreGames, pages.privacy, pages.rateUs}));
    EXPECT_EQ(m.w.activeSceneName(), "Start_menu");
}

TEST(MenuPagesTest, AFaultyFileIsNamedWithItsFix) {
    struct Case {
        const char* name;
        const char* text;
        const char* says;
    };
    // `says` is the part of the message that leads the reader to the fault. The first text lacks
    // its closing quote and is not TOML at all; the last is valid TOML, but its value is a number
    // where text is needed.
    const Case cases[] = {
        {"not TOML", "moreGames = \"https://a.example\n", "line 1"},
        {"a page left out", "moreGames = \"https://a.example\"\nprivacy = \"https://b.example\"\n",
         "\"rateUs\""},
        {"not a web address",
         "moreGames = \"file:///etc/passwd\"\nprivacy = \"https://b\"\nrateUs = \"https://c\"\n",
         "http:// or https://"},
        {"not text", "moreGames = 3\nprivacy = \"https://b\"\nrateUs = \"https://c\"\n", "\"moreGames\""},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(MenuPages::parse(c.text, "pages.toml", &error)) << c.name;
        // Each message must name the file as well as the fault, so the name handed to parse has to
        // come back in the error.
        EXPECT_NE(error.find("pages.toml"), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
    std::string error;
    auto good = MenuPages::parse(
        "moreGames = \"https://a.example/g\"\nprivacy = \"https://a.example/p\"\n"
        "rateUs = \"https://a.example/r\"\n",
        "pages.toml", &error);
    ASSERT_TRUE(good) << error;
    EXPECT_EQ(good->privacy, "https://a.example/p");
    // A file that can't be opened takes the same way out as a faulty one: no pages, and an error
    // with the full path.
    EXPECT_FALSE(MenuPages::loadFile("/nonexistent/pages.toml", &error));
    EXPECT_NE(error.find("/nonexistent/pages.toml"), std::string::npos) << error;
}

TEST(MenuPagesTest, TheGamesOwnFileIsValid) {
    std::string error;
    EXPECT_TRUE(MenuPages::loadFile(std::string(TS_DATA_DIR) + "/config/pages.toml", &error)) << error;
}

TEST(MainmenuTest, WinningsFollowTheStoreInPlainDigits) {
    // The locale set here would group digits as 12,500, so the plain 12500 shows that this screen
    // leaves the user's number format aside, unlike the XP label of the start menu.
    ScopedLocale locale("en_US.UTF-8");
    MenuWorld m;
    Settings::setInt("TotalCash", 12500);
    m.open("Main_Menu");
    EXPECT_EQ(m.text("Canvas/Coins/Amount"), "12500");
    Settings::setInt("TotalCash", 12700);
    // The mark is taken after the store has changed and before the frame runs, so the one line
    // counted comes from the frame that picked up 12700.
    std::uint64_t mark = Log::lastSeq();
    m.frame();
    EXPECT_EQ(m.text("Canvas/Coins/Amount"), "12700");
    EXPECT_EQ(linesSince(mark, "TotalCash   12700"), 1);
}

TEST(MainmenuTest, BackKeyOnlyWritesTwoLinesAndTheExitButtonAsks) {
    MenuWorld m;
    m.open("Main_Menu");
    m.keyDown(Key::Escape);
    // The mark lies between press and release, so the two lines counted belong to the frame in
    // which the key comes up.
    std::uint64_t mark = Log::lastSeq();
    m.keyUp(Key::Escape);
    EXPECT_EQ(linesSince(mark, "ecs"), 2);
    EXPECT_FALSE(m.active("Canvas/ExitPanel"));
    EXPECT_EQ(m.w.activeSceneName(), "Main_Menu");
    m.button("Canvas/Panel/Exit")->click();
    EXPECT_TRUE(m.active("Canvas/ExitPanel"));
    m.button("Canvas/ExitPanel/Panel/No")->click();
    EXPECT_FALSE(m.active("Canvas/ExitPanel"));
    EXPECT_FALSE(Application::quitRequested());
    m.button("Canvas/Panel/Exit")->click();
    m.button("Canvas/ExitPanel/Panel/Yes")->click();
    EXPECT_TRUE(Application::quitRequested());
    // The request outlasts the click that made it, so it is dropped here. Opening the scene again
    // then gives a fresh menu without the exit panel.
    Application::clearQuitRequest();
    m.open("Main_Menu");
    m.button("Canvas/Panel/Play")->click();
    m.frame();
    EXPECT_EQ(m.w.activeSceneName(), "Level_Selection");
}

// ---------------------------------------------------------------- briefing

constexpr double kTypingStarts = 0.75 + 0.3;

TEST(AnimSceneControllerTest, TypesTheLevelsTextWithAClickPerLetterAndOneAtTheEnd) {
    MenuWorld m;
    Settings::setInt("LevelNo", 1);
    m.open("Objective_Scene");
    // Typing starts 1.05 s after the first frame, and the first letter follows 0.1 s later. The
    // times below are measured from this point.
    const double start = m.w.gameTime() + kTypingStarts;  // from the scene's first frame
    Audio::clearPlays();
    const std::string text = "Level 1\r\nDestroy two enemy sharks to win the level.";
    // The carriage return and the line feed take a step each: 7 characters of title, 2 of line
    // break and 42 of sentence make 51, so at 0.1 s a step the last letter falls at 5.1 s. A
    // change to the text moves the times below.
    ASSERT_EQ(text.size(), 51u);
    auto typed = [&] { return m.text("Canvas/MissionPanel/MissionText"); };
    m.until(start + 0.05);
    EXPECT_EQ(typed(), "") << "nothing before the first step";
    m.until(start + 1.0);
    // Ten steps in one second give "Level 1", the two characters of the line break and the D of
    // "Destroy".
    EXPECT_EQ(typed(), text.substr(0, 10)) << "a letter every 0.1 s";
    m.until(start + 5.05);
    EXPECT_EQ(typed().size(), 50u);
    m.until(start + 5.1);
    EXPECT_EQ(typed(), text) << "the last letter at 5.1 s";
    EXPECT_EQ(Audio::countPlays("typing_click"), 51);
    m.until(start + 5.2);
    EXPECT_EQ(Audio::countPlays("typing_click"), 52) << "and one more click on the step that finds the end";
    m.seconds(2.0);
    EXPECT_EQ(Audio::countPlays("typing_click"), 52) << "typing has ended";
    EXPECT_EQ(typed(), text);
}

TEST(AnimSceneControllerTest, MissionTextsNameEveryLevelsQuota) {
    // Indexed by the quota itself, so the empty entry fills place 0. A level with a quota above
    // seven would read past the end; add its word here first.
    const char* words[] = {"", "one", "two", "three", "four", "five", "six", "seven"};
    for (int n = 1; n <= kLevelCount; ++n) {
        std::string t = AnimSceneController::missionTextFor(n);
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // test for a prefix. The line break in it keeps "Level 1" from matching "Level 10".
        EXPECT_EQ(t.rfind("Level " + std::to_string(n) + "\r\n", 0), 0u) << t;
        EXPECT_NE(t.find(std::string("Destroy ") + words[levelQuota(n)] + " enemy sharks"), std::string::npos)
            << t;
    }
    EXPECT_EQ(AnimSceneController::missionTextFor(0), "");
    EXPECT_EQ(AnimSceneController::missionTextFor(kLevelCount + 1), "");
    EXPECT_EQ(AnimSceneController::missionTextFor(1),
              "Level 1\r\nDestroy two enemy sharks to win the level.");
}

TEST(AnimSceneControllerTest, UnknownLevelTypesNothingAndOkStillPlays) {
    // 0 and 11 lie just outside the levels 1 to 10 that the missions cover, and -1 stands for a
    // negative stored value.
    for (int level : {0, 11, -1}) {
        MenuWorld m;
        Settings::setInt("LevelNo", level);
        m.open("Objective_Scene");
        Audio::clearPlays();
        // Eight seconds is longer than level 1's text needs, 1.05 s of lead and 5.2 s of typing,
        // so the silence is not merely typing that has yet to start.
        m.seconds(8.0);
        EXPECT_EQ(m.text("Canvas/MissionPanel/MissionText"), "") << level;
        EXPECT_EQ(Audio::countPlays("typing_click"), 0) << level;
        m.button("Canvas/OkButton")->click();
        m.frame();
        EXPECT_EQ(m.w.activeSceneName(), "Game_Play") << level;
    }
}

// While the mission is typed, the camera swims behind one of two of the backdrop's sharks and
// every five seconds takes one of them at random: both come up within half a minute, and the
// shark it follows stays in view below the panel and right of the OK button.
TEST(AnimSceneControllerTest, TheBriefingCameraRidesWithTheSharksInTurn) {
    // A fixed seed makes the camera's random choices the same in every run. It is set before the
    // world exists, so that draws made while the scene loads are covered too.
    Random::setGlobalSeed(7);
    MenuWorld m;
    Settings::setInt("LevelNo", 3);
    m.open("Objective_Scene");
    m.frame();  // the game's first scene builds its seabed a frame after its panel
    GameObject* cam = m.find("MainCamera");
    ASSERT_NE(cam, nullptr);
    auto* follow = cam->getComponent<SmoothFollow>();
    auto* director = cam->getComponent<CameraTarget>();
    auto* camera = cam->getComponent<Camera>();
    ASSERT_TRUE(follow && director && camera);
    ASSERT_EQ(director->targets.size(), 2u);
    std::set<GameObject*> sharks;
    // A target is a point attached to a shark, not the shark itself, hence the two steps up to the
    // backdrop. Collecting the parents in a set shows that the two points sit on two different
    // sharks.
    for (const Ref<GameObject>& t : director->targets) {
        ASSERT_TRUE(t);
        EXPECT_EQ(t->parent()->parent(), m.find("Backdrop")) << "a point on one of the backdrop's sharks";
        sharks.insert(t->parent());
    }
    EXPECT_EQ(sharks.size(), 2u);
    ASSERT_NE(follow->target.get(), nullptr)
        << "riding from the sharks' first frame, not only after five seconds";

    std::set<GameObject*> followed;
    GameObject* last = follow->target.get();
    // A time on the game clock before which the view is not judged. Each change of target moves it
    // on: a switch at 10.0 s puts off the next check to 12.0 s.
    double settledAt = 2.0;  // the view swings round behind a new shark for a moment
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // 1800 frames of 1/60 s make the half minute, enough for about six of the five-second choices.
    // One choice may take the same shark again, so a shorter run could miss the second one.
    for (int i = 0; i < 30 * 60; ++i) {
        m.frame();
        GameObject* t = follow->target.get();
        ASSERT_NE(t, nullptr);
        followed.insert(t);
        if (t != last) {
            last = t;
            settledAt = m.w.gameTime() + 2.0;
        }
        // Targets are recorded above on each frame, but the position is checked only on every
        // 20th, three times a second, and only once the view has settled.
        if (m.w.gameTime() < settledAt || i % 20 != 0) continue;
        const Vec3 p = camera->worldToScreenPoint(t->parent()->transform().position());
        SCOPED_TRACE("at " + std::to_string(m.w.gameTime()) + " s, shark on screen at " +
                     std::to_string(p.x) + ", " + std::to_string(p.y));
        // A positive z means in front of the camera; a point behind it could still give an x and y
        // within the screen. The limits are shares of the screen: at 1920 by 1080, x must lie
        // between 1248 and 1920 and y between 0 and 486.
        EXPECT_GT(p.z, 0.0f);
        EXPECT_GT(p.x, 0.65f * w);
        EXPECT_LT(p.x, w);
        EXPECT_GT(p.y, 0.0f);
        EXPECT_LT(p.y, 0.45f * h);
    }
    EXPECT_EQ(followed.size(), 2u) << "the camera moved on to the other shark";
}

TEST(AnimSceneControllerTest, OkDuringTypingStopsClearsAndLoads) {
    MenuWorld m;
    Settings::setInt("LevelNo", 4);
    m.open("Objective_Scene");
    // Half a second into the typing only about five of the letters are out, so the click falls in
    // the middle of it.
    m.seconds(kTypingStarts + 0.5);
    ASSERT_FALSE(m.text("Canvas/MissionPanel/MissionText").empty());
    // The pointer is taken before the click, and read before the next frame, while the briefing
    // that owns the text still exists. After that frame Game_Play has replaced it, so don't use it
    // further down.
    Text* text = m.find("Canvas/MissionPanel/MissionText")->getComponent<Text>();
    Audio::clearPlays();
    m.button("Canvas/OkButton")->click();
    EXPECT_EQ(text->text, "");
    EXPECT_FALSE(m.active("Canvas/MissionPanel"));
    EXPECT_TRUE(m.active("Canvas/Loading"));
    EXPECT_TRUE(m.active("Canvas/FadePanel"));
    EXPECT_EQ(Audio::countPlays("button_click"), 1);
    m.frame();
    EXPECT_EQ(m.w.activeSceneName(), "Game_Play");
}

TEST(AnimSceneControllerTest, CreationWritesModeAndTheDayLine) {
    struct Case {
        int level;
        const char* line;
    };
    // The day does not follow the order of the levels: 8 belongs to Day1 and 5 to Day2. Level 0,
    // which has no mission text, still gets a line, under Day2.
    for (Case c : {Case{3, "Day1 :3"}, Case{8, "Day1 :8"}, Case{9, "Day2 :9"}, Case{5, "Day2 :5"},
                   Case{0, "Day2 :0"}}) {
        MenuWorld m;
        Settings::setInt("LevelNo", c.level);
        // A value other than 0 goes in first, so that the 0 read back proves a write and not
        // merely a missing key.
        Settings::setInt("Mode", 4);
        std::uint64_t mark = Log::lastSeq();
        m.open("Objective_Scene");
        EXPECT_EQ(linesSince(mark, c.line), 1) << c.line;
        EXPECT_EQ(Settings::getInt("Mode"), 0);
    }
}

TEST(AnimSceneControllerTest, ArrivingFrozenRunsAndTheFadePanelClears) {
    MenuWorld m;
    Settings::setInt("LevelNo", 2);
    // Time is stopped before the scene opens, and nothing in the test starts it again, so the
    // scale of 1 below has to come from the scene itself.
    time::setTimeScale(0.0f);
    m.open("Objective_Scene");
    EXPECT_EQ(time::timeScale(), 1.0f);
    Image* fade = m.find("Canvas/FadePanel")->getComponent<Image>();
    // At 0.05 a frame the panel goes from 1 to 0 in 20 frames. One frame has run here, and the
    // half second that follows has 30, enough to finish.
    EXPECT_GT(fade->color.a, 0.9f) << "opaque at first";
    m.seconds(0.5);
    EXPECT_LE(fade->color.a, 0.0f) << "cleared by 0.05 a frame";
    m.seconds(1.0);  // typing has begun (its start stops every sequence of the script)
    // Called about 1.5 s after opening, beyond the 1.05 s at which typing starts; a fade begun
    // earlier would be stopped by that start.
    m.script<AnimSceneController>()->OnFade();
    m.seconds(0.5);
    // Thirty frames at 0.075 come to about 2.25, so the alpha is not held at 1. Another second
    // brings the time since OnFade to 1.5 s, just past the moment the panel is hidden.
    EXPECT_GT(fade->color.a, 1.0f) << "counting up by 0.075 a frame, past 1";
    m.seconds(1.0);
    EXPECT_FALSE(m.active("Canvas/FadePanel")) << "hidden 1.45 s after the fade began";
}

// ---------------------------------------------------------------- level selection

TEST(LevelSelectionTest, RepairsLevelOpenWhenCreatedAndOffersThatMany) {
    struct Case {
        std::optional<int> stored;
        int repaired;
    };
    // A missing, zero or negative value is raised to 1, and 11 or 12 lowered to 10. 4 and 10 are
    // in range and must come through unchanged.
    for (Case c : {Case{std::nullopt, 1}, Case{0, 1}, Case{-7, 1}, Case{12, 10}, Case{11, 10}, Case{4, 4},
                   Case{10, 10}}) {
        MenuWorld m;
        if (c.stored) Settings::setInt("LevelOpen", *c.stored);
        m.open("Level_Selection");
        EXPECT_EQ(Settings::getInt("LevelOpen"), c.repaired) << (c.stored ? *c.stored : -999);
        auto* sel = m.script<LevelSelection>();
        for (int n = 1; n <= kLevelCount; ++n) {
            // The list counts from 0 and the levels from 1, so level n sits at n - 1. With 4
            // stored, levels 1 to 4 can be pressed and the rest cannot.
            GameObject* b = sel->levelBtn[static_cast<std::size_t>(n - 1)].get();
            EXPECT_EQ(b->getComponent<Button>()->interactable, n <= c.repaired) << "level " << n;
        }
    }
}

TEST(LevelSelectionTest, OpenRingsBlinkOnceASecondOffFirst) {
    MenuWorld m;
    Settings::setInt("LevelOpen", 4);
    m.open("Level_Selection");
    auto* sel = m.script<LevelSelection>();
    // The ring is the image on the button's first child. `i` is a place in the list, not a level
    // number, so place 4 below is level 5, the first locked one.
    auto ring = [&](const std::vector<Ref<GameObject>>& list, int i) {
        return list[static_cast<std::size_t>(i)]->child(0)->getComponent<Image>()->enabled();
    };
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(ring(sel->levelBtn, i)) << i;
    EXPECT_FALSE(ring(sel->levelBtn, 4)) << "a locked level shows no ring";
    for (int i = 0; i < sel->missionOpen; ++i) EXPECT_FALSE(ring(sel->missionBtnContent, i));
    // The samples fall just after half a second and just after a full second. The extra 0.05 s
    // keeps them clear of the moment of change, where a rounding in the frame times could tip the
    // result.
    m.seconds(0.55);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(ring(sel->levelBtn, i)) << i;
    EXPECT_FALSE(ring(sel->levelBtn, 4)) << "and the blink never lights it";
    EXPECT_TRUE(ring(sel->missionBtnContent, 0));
    m.seconds(0.5);
    EXPECT_FALSE(ring(sel->levelBtn, 0)) << "the next blink";
    EXPECT_FALSE(ring(sel->missionBtnContent, 2));
}

TEST(LevelSelectionTest, MissionPanelOpensDimsItsButtonAndGoesBack) {
    MenuWorld m;
    Settings::setInt("LevelOpen", 5);
    m.open("Level_Selection");
    ASSERT_TRUE(m.button("Canvas/Selection/Missions/Content/Mission2")->click());
    EXPECT_EQ(LevelSelection::btnMission, 2);
    EXPECT_TRUE(m.active("Canvas/Selection/Mission2Panel"));
    EXPECT_FALSE(m.active("Canvas/Selection/Missions"));
    EXPECT_FALSE(m.active("Canvas/Selection/Buttons"));
    EXPECT_TRUE(m.active("Canvas/Selection/Mission2Panel/BackRow"));
    // Leaves time for the dimming to finish. The mission list is hidden meanwhile, and the button
    // must still be at a tenth of its strength when the list comes back.
    m.seconds(0.6);
    m.button("Canvas/Selection/Mission2Panel/BackRow/BackLevels")->click();
    EXPECT_FALSE(m.active("Canvas/Selection/Mission2Panel"));
    EXPECT_TRUE(m.active("Canvas/Selection/Missions"));
    EXPECT_TRUE(m.active("Canvas/Selection/Buttons"));
    Image* face = m.find("Canvas/Selection/Missions/Content/Mission2")->getComponent<Image>();
    EXPECT_NEAR(face->fadeAlpha(), 0.1f, 1e-4f) << "the opened mission stays dimmed";
}

TEST(LevelSelectionTest, LevelButtonStoresTheLevelAndBriefsIt) {
    MenuWorld m;
    Settings::setInt("LevelOpen", 4);
    m.open("Level_Selection");
    m.button("Canvas/Selection/Missions/Content/Mission1")->click();
    EXPECT_FALSE(m.button("Canvas/Selection/Mission2Panel/Level5")->canPress());
    ASSERT_TRUE(m.button("Canvas/Selection/Mission1Panel/Level3")->click());
    // The chosen level is kept in two places, the store and a static member, and both must agree.
    // The briefing tests set the same LevelNo key to pick their text.
    EXPECT_EQ(Settings::getInt("LevelNo"), 3);
    EXPECT_EQ(LevelSelection::lvlNoS, 3);
    EXPECT_TRUE(m.active("Canvas/Loading"));
    EXPECT_FALSE(m.active("Canvas/Selection"));
    m.frame();
    EXPECT_EQ(m.w.activeSceneName(), "Objective_Scene");
}

TEST(LevelSelectionTest, BackButtonAndTheAndroidBackKey) {
    struct Case {
        bool android;
        const char* afterKey;
    };
    for (Case c : {Case{true, "Main_Menu"}, Case{false, "Level_Selection"}}) {
        MenuWorld m;
        // Set after the world is made, because its environment resets Application first. It is put
        // back at the end of the case, as the environment's destructor does not touch Application.
        Application::setPlatformAndroid(c.android);
        m.open("Level_Selection");
        m.keyDown(Key::Escape);
        EXPECT_EQ(m.w.activeSceneName(), "Level_Selection") << "released, not pressed";
        m.keyUp(Key::Escape);
        m.frame();
        EXPECT_EQ(m.w.activeSceneName(), c.afterKey) << c.android;
        Application::setPlatformAndroid(false);
    }
    MenuWorld m;
    m.open("Level_Selection");
    // The button on the screen leads to the garage, while the Android key above leads to the main
    // menu; the two ways back differ.
    m.button("Canvas/Selection/Buttons/Back")->click();
    m.frame();
    EXPECT_EQ(m.w.activeSceneName(), "Vehicle");
}

TEST(LevelSelectionTest, EveryLevelSitsInExactlyOneMission) {
    int next = 1;
    for (const MissionInfo& mission : kMissions) {
        // `next` is the first level not yet covered. A gap or an overlap between two missions
        // makes it differ from firstLevel, and the missions must stand in rising order. Ending at
        // 11 means that levels 1 to 10 are each covered once.
        EXPECT_EQ(mission.firstLevel, next);
        EXPECT_GE(mission.lastLevel, mission.firstLevel);
        next = mission.lastLevel + 1;
    }
    EXPECT_EQ(next, 11);
}

}  // namespace
}  // namespace ts
