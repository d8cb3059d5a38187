#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/log/BackgroundThread.h"

namespace ts {
namespace {

int niceOf(pid_t tid) {
    errno = 0;
    return getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
}

// Work done ahead gives way to the game's thread: its own thread runs at a lower priority, and
// the thread that started it (the game's) keeps its own.
TEST(BackgroundThreadTest, OnlyTheCallingThreadGivesWay) {
    const pid_t game = gettid();
    const int before = niceOf(game);
    int worker = before, gameSeenFromWorker = before;
    std::thread t([&] {
        lowerThisThreadsPriority();
        worker = niceOf(gettid());
        gameSeenFromWorker = niceOf(game);
    });
    t.join();
    EXPECT_GT(worker, before);
    EXPECT_EQ(gameSeenFromWorker, before);
    EXPECT_EQ(niceOf(game), before);
    EXPECT_EQ(niceOf(getpid()), before);
}

}  // namespace
}  // namespace ts
