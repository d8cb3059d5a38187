// Frame times as a player meets them: the autopilot plays a level in the 1280x720 window at real
// speed, the game notes the time from each presented frame to the next (--frame-times), and the
// spread is printed as percentiles. Needs a display (Xvfb is fine). Sound goes to a dummy device.
//
//   bench_frametimes [--level N] [--seconds S] [--game PATH]     (defaults: level 10, 60 s)
//   frame time level 10 p50: <ms> ms
//   frame time level 10 p95: <ms> ms
//   frame time level 10 p99: <ms> ms
//   frame time level 10 frames: <count> frames
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchArgs.h"

namespace {

namespace fs = std::filesystem;

// The nearest-rank percentile of sorted values.
double percentile(const std::vector<double>& sorted, double p) {
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path here = fs::absolute(fs::path(argv[0])).parent_path();
    const long level = ts::bench::takeCount(argc, argv, "--level", 10, 1, 99);
    const long seconds = ts::bench::takeCount(argc, argv, "--seconds", 60, 1, 3600);
    const std::string game = ts::bench::takePath(argc, argv, "--game", (here / "../src/tideshift").string());
    if (argc > 1) {
        std::fprintf(stderr, "%s: unknown argument %s (try --level, --seconds, --game)\n", argv[0], argv[1]);
        return 2;
    }
    if (!ts::bench::windowReady(argv[0])) return 2;
    char folder[] = "/tmp/tideshift-frametimes-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("bench_frametimes: mkdtemp");
        return 1;
    }
    const fs::path times = fs::path(folder) / "times.txt";
    // A fresh save opens the window at 1280x720; the play checks stay out of the measured frames.
    const std::string cmd = quoted(game) + " --data-dir " + quoted((fs::path(folder) / "save").string()) +
                            " --level " + std::to_string(level) + " --autoplay --play-checks none" +
                            " --play-seconds " + std::to_string(seconds) + " --frame-times " +
                            quoted(times.string()) + " >/dev/null";
    const int status = std::system(cmd.c_str());
    // The autopilot's win (0) or loss (1) both leave a full run of frames.
    const bool ran = WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1);
    std::vector<double> ms;
    std::ifstream in(times);
    for (double v = 0; in >> v;) ms.push_back(v);
    fs::remove_all(folder);
    if (!ran || ms.empty()) {
        std::fprintf(stderr, "bench_frametimes: %s did not run the level in the window\n", game.c_str());
        return 1;
    }
    std::sort(ms.begin(), ms.end());
    const std::string name = "frame time level " + std::to_string(level);
    for (double p : {50.0, 95.0, 99.0})
        std::printf("%s p%.0f: %.1f ms\n", name.c_str(), p, percentile(ms, p));
    std::printf("%s frames: %zu frames\n", name.c_str(), ms.size());
    return 0;
}
