/*
 * Shows the toolkit's open or save dialog, or answers through the hook in its place when one is
 * set.
 */
#include "app/file_dialog.h"

#include "app/dialog_hook.h"

#include <wx/filedlg.h>

void SetFileDialogHook(FileDialogHook hook) { DialogHook<FileDialogHook>() = std::move(hook); }

std::optional<wxString> AskFilePath(wxWindow* parent, FileDialogKind kind, const wxString& title) {
    // Checked at each call; the dialog is not shown at all.
    if (DialogHook<FileDialogHook>()) return DialogHook<FileDialogHook>()(kind, title);
    wxFileDialog dialog(parent, title, wxEmptyString, wxEmptyString, "All files (*.*)|*.*",
                        kind == FileDialogKind::Open ? wxFD_OPEN : wxFD_SAVE, wxDefaultPosition, wxDefaultSize,
                        "filedlg");
    // Any answer but OK counts as cancelled.
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.GetPath();
}
