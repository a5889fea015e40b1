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

void ShowNotebookTabs(wxWindow* notebook, bool show) {
    static auto setShowTabs = NativeFunction<void (*)(void*, int)>("gtk_notebook_set_show_tabs");
    if (void* widget = Widget(notebook); widget && setShowTabs) setShowTabs(widget, show ? 1 : 0);
}

namespace {

using GType = unsigned long;

bool IsA(void* instance, const char* typeFunction) {
    static auto isA = NativeFunction<int (*)(void*, GType)>("g_type_check_instance_is_a");
    auto type = NativeFunction<GType (*)()>(typeFunction);
    return instance && isA && type && isA(instance, type());
}

// Shows (*visible true) or hides every label in a tab (the toolkit's tab is a box with the
// label in it).
void ShowLabels(void* widget, void* visible) {
    static auto setVisible = NativeFunction<void (*)(void*, int)>("gtk_widget_set_visible");
    static auto forEach = NativeFunction<void (*)(void*, void (*)(void*, void*), void*)>("gtk_container_foreach");
    if (!setVisible || !forEach) return;
    if (IsA(widget, "gtk_label_get_type")) setVisible(widget, *static_cast<bool*>(visible) ? 1 : 0);
    else if (IsA(widget, "gtk_container_get_type")) forEach(widget, &ShowLabels, visible);
}

// Whether the widget is a page of the notebook widget.
bool IsPageOf(void* notebook, void* widget) {
    static auto pageNumber = NativeFunction<int (*)(void*, void*)>("gtk_notebook_page_num");
    // Asked only of a notebook: GTK complains of any other widget.
    return widget && pageNumber && IsA(notebook, "gtk_notebook_get_type") && pageNumber(notebook, widget) >= 0;
}

// The window's GtkScrolledWindow (the toolkit's widget of a window that scrolls), or null.
void* ScrolledWidget(wxWindow* window) {
    void* widget = Widget(window);
    return IsA(widget, "gtk_scrolled_window_get_type") ? widget : nullptr;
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
    static auto unparent = NativeFunction<void (*)(void*)>("gtk_widget_unparent");
    void* widget = Widget(page);
    if (!widget || !getParent || !unparent) return;
    if (void* parent = getParent(widget); parent && !IsPageOf(parent, widget)) unparent(widget);
}

void MeasureNatively(wxWindow* window) {
    static auto preferredSize = NativeFunction<void (*)(void*, void*, void*)>("gtk_widget_get_preferred_size");
    struct Requisition {
        int width, height;
    } minimum{}, natural{};
    if (void* widget = Widget(window); widget && preferredSize) preferredSize(widget, &minimum, &natural);
    if (window)
        for (wxWindow* child : window->GetChildren()) MeasureNatively(child);
}

void ShowNotebookPage(wxWindow* page, bool show) {
    if (!page) return;
    page->Show(show);
    static auto tabLabel = NativeFunction<void* (*)(void*, void*)>("gtk_notebook_get_tab_label");
    void* notebook = Widget(page->GetParent());
    void* widget = Widget(page);
    // Asked only of a page of the notebook: GTK complains of any other child.
    if (!tabLabel || !IsPageOf(notebook, widget)) return;
    if (void* tab = tabLabel(notebook, widget)) ShowLabels(tab, &show);
}

bool IsVisibleNatively(wxWindow* window) {
    static auto isVisible = NativeFunction<int (*)(void*)>("gtk_widget_get_visible");
    void* widget = Widget(window);
    if (!widget || !isVisible) return window && window->IsShown();
    return isVisible(widget) != 0;
}

const char* NativeTypeName(const wxWindow* window) {
    static auto typeName = NativeFunction<const char* (*)(void*)>("g_type_name_from_instance");
    void* widget = Widget(const_cast<wxWindow*>(window));
    return widget && typeName ? typeName(widget) : nullptr;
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
