// The text an assistive tool (a screen reader) reads out for a window that draws its own text,
// as the status bar does: GTK knows nothing of such a text unless it is told.
#pragma once

#include <wx/string.h>

class wxWindow;

// Gives the window's accessible object the name an assistive tool reads out for it. Does
// nothing where GTK's accessibility layer is not there.
void SetAccessibleName(wxWindow* window, const wxString& name);
// The name of the window's accessible object; empty where it has none.
wxString AccessibleName(wxWindow* window);
