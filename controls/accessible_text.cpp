/*
 * Sets and reads the name that assistive tools hear for a window, on its native widget's GTK
 * accessible object, through functions looked up by name once each.
 */
#include "controls/accessible_text.h"

#include <wx/window.h>

#include "controls/gtk_native.h"

namespace {

void* AccessibleOf(wxWindow* window) {
    static auto accessibleOf = NativeFunction<void* (*)(void*)>("gtk_widget_get_accessible");
    if (!window || !accessibleOf || !window->GetHandle()) return nullptr;
    return accessibleOf(window->GetHandle());
}

}  // namespace

void SetAccessibleName(wxWindow* window, const wxString& name) {
    static auto setName = NativeFunction<void (*)(void*, const char*)>("atk_object_set_name");
    if (void* accessible = AccessibleOf(window); accessible && setName) setName(accessible, name.utf8_str());
}

wxString AccessibleName(wxWindow* window) {
    static auto getName = NativeFunction<const char* (*)(void*)>("atk_object_get_name");
    void* accessible = AccessibleOf(window);
    // A missing function or object, or an object without a name, reads as an empty string.
    const char* name = accessible && getName ? getName(accessible) : nullptr;
    return name ? wxString::FromUTF8(name) : wxString();
}
