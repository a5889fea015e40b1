// The program's entry: chooses the machine the platform routes to, then hands over to the
// toolkit, which creates the application object and runs the event loop.
#include <cstdio>
#include <string>

#include <wx/init.h>

#include "app/app.h"
#include "platform/platform.h"

wxIMPLEMENT_APP_NO_MAIN(TessalApp);

int main(int argc, char** argv) {
    std::string error;
    if (!platform::ConfigureFromEnvironment(&error)) {
        std::fprintf(stderr, "quillon64: %s\n", error.c_str());
        return 2;
    }
    return wxEntry(argc, argv);
}
