#include "platform/log/BackgroundThread.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace ts {

void lowerThisThreadsPriority() {
#if defined(__linux__)
    // On Linux the nice value belongs to each thread; a thread's own id names just that thread.
    constexpr int kBackgroundNice = 10;
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBackgroundNice);
#endif
}

}  // namespace ts
