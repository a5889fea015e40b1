// Asking the user for a file: the toolkit's file dialog, or in tests a hook that answers a
// path or a cancel in the dialog's place.
#pragma once

#include <functional>
#include <optional>

#include <wx/string.h>

class wxWindow;

enum class FileDialogKind { Open, Save };

using FileDialogHook = std::function<std::optional<wxString>(FileDialogKind kind, const wxString& title)>;
void SetFileDialogHook(FileDialogHook hook);

// Shows a file dialog (child of `parent`, no default folder or name, all files, no overwrite
// prompt) and returns the chosen path, or nothing when it was cancelled.
std::optional<wxString> AskFilePath(wxWindow* parent, FileDialogKind kind, const wxString& title);
