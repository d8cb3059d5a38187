#pragma once
// The built game in a process of its own, in a home of its own (the player's saves, options and
// sound device stay untouched): its exit code, and everything it printed.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace ts::test {

inline int runGame(const std::filesystem::path& home, const std::string& args, std::string& printed) {
    const std::filesystem::path out = home / "out.txt";
    const std::string cmd = "HOME='" + home.string() +
                            "' XDG_DATA_HOME= XDG_CONFIG_HOME= SDL_AUDIODRIVER=dummy '" +
                            std::string(TS_TIDESHIFT_EXE) + "' " + args + " >'" + out.string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    printed = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace ts::test
