// TessalApp: the application object. Its start registers the image handlers, reads the one
// command-line switch into its flag and creates and shows the main window.
#pragma once

#include <vector>

#include <wx/app.h>

class TessalFrame;

class TessalApp : public wxApp {
    wxDECLARE_CLASS(TessalApp);
    wxDECLARE_EVENT_TABLE();

public:
    TessalApp();
    ~TessalApp() override;
    bool OnInit() override;
    int OnExit() override;
};

// The XPM, PNG, JPEG and GIF image handlers (each once).
void RegisterImageHandlers();

// Examines the arguments (the program name first): only a single argument is compared, as a
// whole and without regard to case, with "/all", "/su6xep", "/NEWGEN3" and "/NOEP", and the
// flag of the switch it matches is set. Anything else is ignored.
void ApplyCommandLineSwitches(const std::vector<wxString>& arguments);

// Creates the main window as the program's start does, and shows it.
TessalFrame* CreateMainWindow();
