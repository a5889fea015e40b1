#include "controls/gtk_native.h"

#include <dlfcn.h>

#include <wx/toplevel.h>
#include <wx/window.h>

void* NativeSymbol(const char* name) { return dlsym(RTLD_DEFAULT, name); }

namespace {

void* Widget(wxWindow* window) { return window ? static_cast<void*>(window->GetHandle()) : nullptr; }

// A watch: the function and its data, freed with the signal's connection.
struct Watch {
    void (*changed)(void* data);
    void* data;
};

void OnStateFlagsChanged(void* /*widget*/, unsigned /*previous*/, void* watch) {
    auto* w = static_cast<Watch*>(watch);
    w->changed(w->data);
}

void FreeWatch(void* watch, void* /*closure*/) { delete static_cast<Watch*>(watch); }

}  // namespace

void LayOutNow(wxWindow* window) {
    wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
    if (!top || !top->IsShown()) return;  // a hidden window is laid out when it is shown
    static auto checkResize = NativeFunction<void (*)(void*)>("gtk_container_check_resize");
    if (void* widget = Widget(top); widget && checkResize) checkResize(widget);
}

void ReleaseNativeMinimum(wxWindow* window) {
    static auto setSizeRequest = NativeFunction<void (*)(void*, int, int)>("gtk_widget_set_size_request");
    if (void* widget = Widget(window); widget && setSizeRequest) setSizeRequest(widget, -1, -1);
}

namespace {

// The window's GtkScrolledWindow (the toolkit's widget of a window that scrolls), or null.
void* ScrolledWidget(wxWindow* window) {
    static auto scrolledType = NativeFunction<unsigned long (*)()>("gtk_scrolled_window_get_type");
    static auto isA = NativeFunction<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
    void* widget = Widget(window);
    if (!widget || !scrolledType || !isA || !isA(widget, scrolledType())) return nullptr;
    return widget;
}

}  // namespace

void UseClassicScrollBars(wxWindow* window) {
    static auto setOverlay = NativeFunction<void (*)(void*, int)>("gtk_scrolled_window_set_overlay_scrolling");
    if (void* scrolled = ScrolledWidget(window); scrolled && setOverlay) setOverlay(scrolled, 0);
}

bool HasOverlayScrollBars(wxWindow* window) {
    static auto getOverlay = NativeFunction<int (*)(void*)>("gtk_scrolled_window_get_overlay_scrolling");
    void* scrolled = ScrolledWidget(window);
    return scrolled && getOverlay && getOverlay(scrolled) != 0;
}

void TakeOutOfNativeTree(wxWindow* page) {
    static auto getParent = NativeFunction<void* (*)(void*)>("gtk_widget_get_parent");
    static auto isRealized = NativeFunction<int (*)(void*)>("gtk_widget_get_realized");
    static auto unparent = NativeFunction<void (*)(void*)>("gtk_widget_unparent");
    void* widget = Widget(page);
    if (!widget || !getParent || !isRealized || !unparent) return;
    if (getParent(widget) && isRealized(widget)) unparent(widget);
}

void ShowNotebookTabs(wxWindow* notebook, bool show) {
    static auto setShowTabs = NativeFunction<void (*)(void*, int)>("gtk_notebook_set_show_tabs");
    if (void* widget = Widget(notebook); widget && setShowTabs) setShowTabs(widget, show ? 1 : 0);
}

bool IsSensitive(wxWindow* window) {
    static auto isSensitive = NativeFunction<int (*)(void*)>("gtk_widget_is_sensitive");
    void* widget = Widget(window);
    if (!widget || !isSensitive) return window && window->IsEnabled();
    return isSensitive(widget) != 0;
}

unsigned long WatchState(wxWindow* window, void (*changed)(void* data), void* data) {
    using Connect = unsigned long (*)(void* instance, const char* signal, void (*handler)(), void* data,
                                      void (*destroy)(void* data, void* closure), int flags);
    static auto connect = NativeFunction<Connect>("g_signal_connect_data");
    void* widget = Widget(window);
    if (!widget || !connect || !changed) return 0;
    return connect(widget, "state-flags-changed", reinterpret_cast<void (*)()>(&OnStateFlagsChanged),
                   new Watch{changed, data}, &FreeWatch, 0);
}

void StopWatchingState(wxWindow* window, unsigned long handle) {
    static auto disconnect = NativeFunction<void (*)(void*, unsigned long)>("g_signal_handler_disconnect");
    if (void* widget = Widget(window); widget && handle && disconnect) disconnect(widget, handle);
}
