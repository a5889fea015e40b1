// The program's entry: chooses the machine the platform routes to, then hands over to the
// toolkit, which creates the application object and runs the event loop.
#include <cstdio>
#include <string>

#include "platform/platform.h"

int main(int argc, char** argv) {
    std::string error;
    if (!platform::ConfigureFromEnvironment(&error)) {
        std::fprintf(stderr, "quillon64: %s\n", error.c_str());
        return 2;
    }
    std::fprintf(stderr, "quillon64: the window is not built yet\n");
    return 0;
}
