#pragma once
// Command-line sizes for the benchmarks: "--name value" pairs with defaults, checked for range,
// so a run can match an outside program's work exactly.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace ts::bench {

// Takes "--name N" out of argv (leaving the rest for other parsers) and returns N, or the
// fallback when absent. Exits with status 2 and one line on a value outside [lo, hi].
inline long takeCount(int& argc, char** argv, const char* name, long fallback, long lo, long hi) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], name) != 0) continue;
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s: %s needs a number (%ld..%ld)\n", argv[0], name, lo, hi);
            std::exit(2);
        }
        errno = 0;
        char* end = nullptr;
        const long v = std::strtol(argv[i + 1], &end, 10);
        if (errno || end == argv[i + 1] || *end || v < lo || v > hi) {
            std::fprintf(stderr, "%s: %s %s is not a whole number in %ld..%ld\n", argv[0], name, argv[i + 1],
                         lo, hi);
            std::exit(2);
        }
        for (int j = i; j + 2 < argc + 1; ++j) argv[j] = argv[j + 2];
        argc -= 2;
        return v;
    }
    return fallback;
}

// Takes "--name PATH" out of argv and returns PATH, or the fallback when absent.
inline std::string takePath(int& argc, char** argv, const char* name, std::string fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) != 0) continue;
        std::string v = argv[i + 1];
        for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
        argc -= 2;
        return v;
    }
    return fallback;
}

// The game runs in a window: says so in one line when there is no display to open it on, and sends
// its sound to a dummy device.
inline bool windowReady(const char* self) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "%s: needs a display; run it under xvfb-run\n", self);
        return false;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}

inline double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace ts::bench
