/*
 * Traces startup first, then passes runApp the arguments after the program name.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/App.h"
#include "platform/log/StartupTrace.h"

int main(int argc, char** argv) {
    ts::traceStartup("main");
    std::vector<std::string> args(argv + 1, argv + argc);
    return ts::runApp(args, std::cout, std::cerr);
}
