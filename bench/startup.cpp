// Start-up time: from exec to the first presented frame (the line "first frame presented" that
// each writes to stderr), for the game (its real first scene, a fresh save folder, no sound
// device) against the least SDL2 + OpenGL program that shows a frame (bench_startup_minimal,
// beside this one). Both need a display (Xvfb is fine). Runs alternate; medians are compared.
//
//   bench_startup [--runs N] [--game PATH] [--minimal PATH]     (default 11 runs of each)
//   startup game: <ms> ms
//   startup minimal: <ms> ms
//   startup ratio: <game / minimal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchArgs.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Milliseconds from exec to the first-frame line, or a negative number when the run failed.
double timeRun(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1.0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (err != 0) {
        close(pipeFds[0]);
        return -1.0;
    }
    double ms = -1.0;
    std::string seen;
    char buf[4096];
    ssize_t n = 0;
    while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) {
        seen.append(buf, static_cast<std::size_t>(n));
        if (ms < 0 && seen.find("first frame presented") != std::string::npos)
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (seen.size() > 65536) seen.erase(0, seen.size() - 256);
    }
    close(pipeFds[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1.0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path here = fs::absolute(fs::path(argv[0])).parent_path();
    const int runs = static_cast<int>(ts::bench::takeCount(argc, argv, "--runs", 11, 1, 1000));
    const std::string game = ts::bench::takePath(argc, argv, "--game", (here / "../src/tideshift").string());
    const std::string minimal =
        ts::bench::takePath(argc, argv, "--minimal", (here / "bench_startup_minimal").string());
    if (argc > 1) {
        std::fprintf(stderr, "%s: unknown argument %s (try --runs, --game, --minimal)\n", argv[0], argv[1]);
        return 2;
    }
    if (!ts::bench::windowReady(argv[0])) return 2;
    char folder[] = "/tmp/tideshift-startup-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("bench_startup: mkdtemp");
        return 1;
    }
    std::vector<double> ours, least;
    for (int r = 0; r < runs; ++r) {
        // A fresh save each time, as a first launch has.
        const fs::path save = fs::path(folder) / std::to_string(r);
        const double g = timeRun({game, "--data-dir", save.string(), "--frames", "1", "--log", "info"});
        const double m = timeRun({minimal});
        if (g < 0 || m < 0) {
            std::fprintf(stderr, "bench_startup: %s failed to run\n", g < 0 ? game.c_str() : minimal.c_str());
            return 1;
        }
        ours.push_back(g);
        least.push_back(m);
    }
    fs::remove_all(folder);
    const double g = ts::bench::median(ours), m = ts::bench::median(least);
    std::printf("startup game: %.1f ms\n", g);
    std::printf("startup minimal: %.1f ms\n", m);
    std::printf("startup ratio: %.2f\n", g / m);
    return 0;
}
