#include "controls/gtk_layout.h"

#include <dlfcn.h>

#include <wx/toplevel.h>
#include <wx/window.h>

namespace {

// The GTK calls needed, found in the toolkit's GTK library already loaded by the process.
using ContainerCheckResize = void (*)(void* container);
using WidgetSetSizeRequest = void (*)(void* widget, int width, int height);

}  // namespace

void LayOutNow(wxWindow* window) {
    wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
    if (!top || !top->IsShown()) return;  // a hidden window is laid out when it is shown
    static auto checkResize = reinterpret_cast<ContainerCheckResize>(dlsym(RTLD_DEFAULT, "gtk_container_check_resize"));
    if (!checkResize) return;
    if (void* widget = top->GetHandle()) checkResize(widget);
}

void ReleaseNativeMinimum(wxWindow* window) {
    static auto setSizeRequest = reinterpret_cast<WidgetSetSizeRequest>(dlsym(RTLD_DEFAULT, "gtk_widget_set_size_request"));
    if (!window || !setSizeRequest) return;
    if (void* widget = window->GetHandle()) setSizeRequest(widget, -1, -1);
}
