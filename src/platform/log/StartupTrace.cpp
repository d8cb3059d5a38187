#include "platform/log/StartupTrace.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace ts {

void traceStartup(const char* stage) {
    static const bool on = std::getenv("TIDESHIFT_TRACE_STARTUP") != nullptr;
    if (!on) return;
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    // One call, so lines from several threads do not mix.
    std::fprintf(stderr, "startup trace: %.3f %s\n",
                 static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6, stage);
}

}  // namespace ts
