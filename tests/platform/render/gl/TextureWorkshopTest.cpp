/*
 * Checks how a TextureWorkshop shares its work between a background worker and the threads that
 * ask for textures. A counting maker stands in for real drawing: its pixels spell the texture's
 * name, and it records how often and on which thread each was made. Holding the worker on a chosen
 * name fixes the order of events, so the tests can take, put or close at a known moment.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "platform/render/gl/TextureWorkshop.h"

namespace ts {
namespace {

// A maker that counts its calls per name and can hold the worker on one name until released.
struct CountingMaker {
    std::mutex mutex;
    std::map<std::string, int> calls;
    std::map<std::string, std::thread::id> makers;
    std::string holdOn;
    std::atomic<bool> holding{false}, release{false};

    MipChain operator()(const std::string& name) {
        {
            // The maker runs on the worker and on asking threads alike, so the maps need the lock.
            // It is let go before the wait below; otherwise no other texture could be made while
            // the worker is held.
            std::lock_guard lock(mutex);
            ++calls[name];
            makers[name] = std::this_thread::get_id();
        }
        if (name == holdOn) {
            holding = true;
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        MipChain c;
        c.levels.push_back(
            {static_cast<int>(name.size()), 1, std::vector<unsigned char>(name.begin(), name.end())});
        return c;
    }
    TextureWorkshop::Maker maker() {
        // The function keeps a pointer to this object, so the object must outlive the workshop.
        // The tests declare it first, which destroys it last.
        return [this](const std::string& n) { return (*this)(n); };
    }
};

std::string pixelsOf(const MipChain& c) {
    return std::string(c.levels.at(0).pixels.begin(), c.levels.at(0).pixels.end());
}

const std::vector<std::string> kNames{"white", "noise", "caustics", "rings"};

TEST(TextureWorkshopTest, BeforeTheWorkerStartsATextureAskedForIsMadeOnTheAskingThreadAlone) {
    CountingMaker m;
    TextureWorkshop w(kNames, m.maker());
    auto white = w.take("white");
    ASSERT_TRUE(white);
    EXPECT_EQ(pixelsOf(*white), "white");
    EXPECT_EQ(m.calls, (std::map<std::string, int>{{"white", 1}}));
    EXPECT_EQ(m.makers["white"], std::this_thread::get_id());
    // Handed out once; a name it never held gives nothing.
    EXPECT_FALSE(w.take("white"));
    EXPECT_FALSE(w.take("stripes"));
    EXPECT_FALSE(w.holds("white"));
    EXPECT_TRUE(w.holds("noise"));
}

TEST(TextureWorkshopTest, TheWorkerMakesTheRestOnceEachAndATakerWaitsOnlyForTheOneInHand) {
    CountingMaker m;
    m.holdOn = "noise";
    TextureWorkshop w(kNames, m.maker());
    w.start();
    while (!m.holding) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The worker holds "noise"; "rings", further on, is made here at once.
    auto rings = w.take("rings");
    ASSERT_TRUE(rings);
    EXPECT_EQ(m.makers["rings"], std::this_thread::get_id());
    // "noise" is waited for, and it is the worker's.
    std::thread releaser([&] {
        // The pause gives take() time to start waiting before the worker is released.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        m.release = true;
    });
    auto noise = w.take("noise");
    releaser.join();
    ASSERT_TRUE(noise);
    EXPECT_EQ(pixelsOf(*noise), "noise");
    EXPECT_NE(m.makers["noise"], std::this_thread::get_id());
    // The rest come out without waiting once made; nothing is made twice.
    std::vector<std::pair<std::string, MipChain>> finished;
    // Gives up after 2000 rounds of at least 1 ms, so a stuck worker fails the test instead of
    // hanging it. "caustics" is no longer held once takeFinished() has handed it out.
    for (int i = 0; i < 2000 && w.holds("caustics"); ++i) {
        for (auto& f : w.takeFinished()) finished.push_back(std::move(f));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(finished.size(), 2u);  // white, caustics
    for (const auto& [name, chain] : finished) EXPECT_EQ(pixelsOf(chain), name);
    for (const auto& n : kNames) EXPECT_EQ(m.calls[n], 1) << n;
}

TEST(TextureWorkshopTest, TexturesItIsGivenAreHandedOutWithoutBeingMade) {
    CountingMaker m;
    TextureWorkshop w(kNames, m.maker());
    MipChain given;
    given.levels.push_back({5, 1, {'g', 'i', 'v', 'e', 'n'}});
    // Put in before any request, so take() must return these pixels and the maker must not be
    // called for the name.
    w.put("noise", given);
    EXPECT_EQ(pixelsOf(*w.take("noise")), "given");
    auto finished = w.takeFinished();  // nothing else is made before start()
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(m.calls.count("noise"), 0u);
}

TEST(TextureWorkshopTest, ClosingWhileTheWorkerMakesOneWaitsForItAndMakesNoMore) {
    CountingMaker m;
    m.holdOn = "white";
    // Declared outside the block because the workshop's destructor runs at the block's end while
    // this thread is still to release the worker. It must be joined afterwards, as destroying a
    // joinable thread ends the program.
    std::thread releaser;
    {
        TextureWorkshop w(kNames, m.maker());
        w.start();
        while (!m.holding) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        releaser = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            m.release = true;
        });
    }
    releaser.join();
    // Only the texture in hand was made; the other three names were dropped on closing.
    EXPECT_EQ(m.calls, (std::map<std::string, int>{{"white", 1}}));
}

}  // namespace
}  // namespace ts
