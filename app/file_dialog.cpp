#include "app/file_dialog.h"

#include <wx/filedlg.h>

namespace {
FileDialogHook& Hook() {
    static FileDialogHook hook;
    return hook;
}
}  // namespace

void SetFileDialogHook(FileDialogHook hook) { Hook() = std::move(hook); }

std::optional<wxString> AskFilePath(wxWindow* parent, FileDialogKind kind, const wxString& title) {
    if (Hook()) return Hook()(kind, title);
    wxFileDialog dialog(parent, title, wxEmptyString, wxEmptyString, "All files (*.*)|*.*",
                        kind == FileDialogKind::Open ? wxFD_OPEN : wxFD_SAVE, wxDefaultPosition, wxDefaultSize,
                        "filedlg");
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.GetPath();
}
