/*
 * Runs the ad carousel in a small world with simulated time, then the ad buttons against the
 * in-process ad service and the recorded list of opened addresses. The carousel tests build their
 * objects, step frames to a chosen moment and read the names of the cards on the shelf. The button
 * tests call the handlers directly and look at what they left behind. Application, Settings,
 * AdService and MediationSettings are process-wide, so the second fixture resets them on both
 * sides of a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsClickInGameScript.h"
#include "ads/AdsConfig.h"
#include "ads/InGameAdsScript.h"
#include "ads/MediationSettings.h"
#include "ads/ingame_handlerf.h"
#include "platform/adservice/HouseAdService.h"
#include "platform/application/Application.h"
#include "platform/core/World.h"
#include "platform/settings/Settings.h"

namespace ts {
namespace {

constexpr double kDt = 0.05;

// A carousel object with `cards` templates named Card1.., placing its copies under Shelf.
class CarouselTest : public ::testing::Test {
protected:
    // Call once per test, before the first frame. Zero cards is allowed and leaves the Ads list
    // empty.
    void build(int cards) {
        World::BuildScope scope(world);
        shelf = world.createObject("Shelf");
        carousel = world.createObject("Carousel");
        script = carousel->addComponent<InGameAdsScript>();
        script->ParentOfAds = shelf;
        script->NewPosition = Vec3(3.0f, 4.0f, 0.0f);
        for (int i = 1; i <= cards; ++i) {
            GameObject* t = world.createTemplate("Card" + std::to_string(i));
            // A scale other than 1 on the template lets a test see that the shown copy gets its
            // own scale of 1.
            t->transform().setLocalScale(Vec3(2.0f));
            script->Ads.emplace_back(t);
        }
    }
    // Names of the cards under the shelf now.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        // A destroyed card can still be listed as a child, so it is filtered out; childCount alone
        // would overstate what is on show.
        for (std::size_t i = 0; i < shelf->childCount(); ++i)
            if (!shelf->child(i)->destroyed()) out.push_back(shelf->child(i)->name());
        return out;
    }
    // Steps whole frames until game time reaches t; the small tolerance keeps rounding in the
    // summed 0.05 s steps from adding a frame. A time already passed does nothing. Never call it
    // with the time scale at 0, since game time would not advance and the loop would not end.
    void runTo(double t) {
        while (world.gameTime() < t - 1e-9) world.runFrame(kDt);
    }
    World world;
    GameObject* shelf = nullptr;
    GameObject* carousel = nullptr;
    InGameAdsScript* script = nullptr;
};

TEST_F(CarouselTest, ThreeCardsShowInOrderForNineSecondsOfEveryTen) {
    build(3);
    world.runFrame(kDt);
    struct Moment {
        double at;
        std::vector<std::string> cards;
    };
    // A new card is due every ten seconds and is gone about nine seconds later. The second one
    // appears by 10.1 and has left by 19.6; the fourth turn, at 30.1, wraps round to Card1.
    const Moment moments[] = {
        {0.1, {"Card1"}},  {8.9, {"Card1"}}, {9.6, {}},         {10.1, {"Card2"}}, {19.6, {}},
        {20.1, {"Card3"}}, {29.6, {}},       {30.1, {"Card1"}}, {40.1, {"Card2"}},
    };
    for (const auto& m : moments) {
        runTo(m.at);
        EXPECT_EQ(shown(), m.cards) << "at " << m.at;
    }
    // The newest card is the last child, here the Card2 of the final moment, so this checks a copy
    // from the second round.
    GameObject* card = shelf->child(shelf->childCount() - 1);
    EXPECT_EQ(card->transform().localPosition(), Vec3(3.0f, 4.0f, 0.0f));
    EXPECT_EQ(card->transform().localScale(), Vec3(1.0f));
    EXPECT_TRUE(card->activeSelf());
}

TEST_F(CarouselTest, OneCardRepeatsAndReEnablingStartsFromTheFirst) {
    build(2);
    world.runFrame(kDt);
    runTo(10.1);
    EXPECT_EQ(shown(), std::vector<std::string>{"Card2"});
    carousel->setActive(false);
    EXPECT_FALSE(script->CallCheck);
    // Card2 was already up when the carousel was switched off; by 25 s it has run out, and the
    // turn due at 20 s added nothing.
    runTo(25.0);  // nothing new while it is off
    EXPECT_EQ(shown(), std::vector<std::string>{});
    carousel->setActive(true);
    // One frame is enough for the first card, so re-enabling does not wait out the rest of an old
    // ten-second turn.
    world.runFrame(kDt);
    EXPECT_EQ(shown(), std::vector<std::string>{"Card1"});
    EXPECT_EQ(script->counter, 1);
}

TEST_F(CarouselTest, EmptyCarouselStaysIdle) {
    build(0);
    runTo(25.0);
    EXPECT_TRUE(script->CallCheck);
    EXPECT_EQ(shelf->childCount(), 0u);
}

TEST_F(CarouselTest, RotationStandsStillWhileGameTimeIsFrozen) {
    build(3);
    // Lets the first card appear before time is frozen; the frames after that must neither remove
    // it nor bring the next.
    world.runFrame(kDt);
    world.setTimeScale(0.0f);
    // Frames are counted because game time stands still. 400 frames of 0.05 s would cover two full
    // turns if the rotation ran on real time.
    for (int i = 0; i < 400; ++i) world.runFrame(kDt);  // 20 s of real time
    EXPECT_EQ(shown(), std::vector<std::string>{"Card1"});
}

class AdScriptsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::resetForTests();
        // Set after the reset, so that opening a page is recorded for the test to read.
        Application::setHeadless(true);
        Settings::resetForTests();
        AdService::resetForTests();
        MediationSettings::resetForTests();
    }
    void TearDown() override {
        Application::resetForTests();
        Settings::resetForTests();
        AdService::resetForTests();
        MediationSettings::resetForTests();
    }
    World world;
};

TEST_F(AdScriptsTest, ACardOpensItsPageAndCrossPromotionOpensTheConfiguredStorePages) {
    auto* card = world.createObject("Card")->addComponent<AdsClickInGameScript>();
    card->ClickAds = "https://example.com/card";
    card->OpenGameOnClick();
    auto* menu = world.createObject("Menu")->addComponent<ingame_handlerf>();
    menu->crossPromo1();
    menu->crossPromo2();
    menu->crossPromo3();
    // Expected pages come from the loaded configuration, so editing the shipped addresses does not
    // break this test; only the card's own page is fixed here.
    const auto& pages = AdsConfig::current().crossPromoPages;
    const std::vector<std::string> expected = {"https://example.com/card", pages[0], pages[1], pages[2]};
    EXPECT_EQ(Application::lastOpenedUrls(), expected);
}

TEST_F(AdScriptsTest, Ads1AndAds2BothShowAModeSelectionInterstitialOnlyWhenSwitchedOn) {
    auto* menu = world.createObject("Menu")->addComponent<ingame_handlerf>();
    for (auto op : {&ingame_handlerf::ads1, &ingame_handlerf::ads2}) {
        for (int sw : {0, 1}) {
            // A fresh ad service for each of the four passes, so an interstitial loaded or showing
            // in one cannot satisfy the next.
            AdService::resetForTests();
            Settings::setInt("RemoteConfigCheck", sw);
            (menu->*op)();  // starts the load; nothing is ready yet
            EXPECT_FALSE(AdService::instance().interstitialShowing());
            // 70 frames at 60 a second are about 1.17 s, time for the load to finish. With the
            // switch at 0 the same wait must leave nothing ready.
            for (int i = 0; i < 70; ++i) world.runFrame(1.0 / 60.0);
            EXPECT_EQ(AdService::instance().isInterstitialReady(MediationSettings::interOnModeSelection),
                      sw == 1);
            (menu->*op)();
            EXPECT_EQ(AdService::instance().interstitialShowing(), sw == 1) << "switch " << sw;
        }
    }
}

}  // namespace
}  // namespace ts
