/*
 * Starts the application: it registers the image handlers, installs a simple help provider unless
 * one is already set, and installs the compact entry style. It then copies the command line into
 * strings, lets a lone switch set its flag, and creates and shows the main window. OnExit only
 * passes on to wxApp.
 */
#include "app/app.h"

#include <wx/cshelp.h>
#include <wx/image.h>

#include "app/frame.h"
#include "controls/compact_style.h"
#include "hw/flags.h"
#include "platform/win32.h"

wxIMPLEMENT_CLASS(TessalApp, wxApp);

wxBEGIN_EVENT_TABLE(TessalApp, wxApp)
wxEND_EVENT_TABLE()

TessalApp::TessalApp() = default;
TessalApp::~TessalApp() = default;

void RegisterImageHandlers() {
    // Each handler is added only when none of its type is registered, so a repeated call adds no
    // duplicate.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_XPM)) wxImage::AddHandler(new wxXPMHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF)) wxImage::AddHandler(new wxGIFHandler);
}

void ApplyCommandLineSwitches(const std::vector<wxString>& arguments) {
    // Only the program name plus exactly one argument counts; with none or several, no flag is
    // set. For example "app /ALL" sets g_blAll, since case is ignored.
    if (arguments.size() != 2) return;
    const wxString& argument = arguments[1];
    if (argument.CmpNoCase("/all") == 0) {
        g_blAll = true;
        OutputDebugStringA("get /all parameter");
    }
    if (argument.CmpNoCase("/su6xep") == 0) g_blSu6xEP = true;
    if (argument.CmpNoCase("/NEWGEN3") == 0) g_blNewGen3 = true;
    if (argument.CmpNoCase("/NOEP") == 0) g_blNoEP = true;
}

TessalFrame* CreateMainWindow() {
    TessalFrame* frame = new TessalFrame(nullptr, ID_TESSALFRAME, _("Quillon64"), wxDefaultPosition,
                                         SYMBOL_TESSALFRAME_SIZE, SYMBOL_TESSALFRAME_STYLE);
    frame->Show(true);
    return frame;
}

bool TessalApp::OnInit() {
    RegisterImageHandlers();
    // Help texts are kept only with a help provider.
    if (!wxHelpProvider::Get()) wxHelpProvider::Set(new wxSimpleHelpProvider);
    InstallCompactEntryStyle();
    std::vector<wxString> arguments;
    // The program name lands at index 0, so the one switch is at index 1.
    for (int i = 0; i < argc; ++i) arguments.push_back(argv[i]);
    ApplyCommandLineSwitches(arguments);
    CreateMainWindow();
    return true;
}

int TessalApp::OnExit() { return wxApp::OnExit(); }
