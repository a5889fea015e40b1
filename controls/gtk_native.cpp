#include "controls/gtk_native.h"

#include <dlfcn.h>

#include <initializer_list>

#include <wx/notebook.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "controls/notebook_order.h"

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

namespace {

// GTK's accessibility layer (ATK) gives a notebook an accessible object whose children are
// its tabs, one for every page it holds, whether the notebook shows the page or not: a
// notebook that keeps the hidden pages of other functions would be read out as a list of
// them all ("tab 35 of 45"), the hidden ones included. The notebooks' accessible class is
// changed, once for the process, to take only the pages shown: the count of children, the
// child at an index and the index of a tab (and the tab an assistive tool selects by index)
// all count the shown pages alone, in the notebook's order. GTK's own functions still do the
// work, each given the page's place among all pages.
//
// The class structures are ATK's, as its stable interface lays them out: an accessible's
// class begins with GObject's class (of the size the type system reports) and then its
// functions, of which these are the ones changed; the selection interface begins with the
// two type numbers of every interface.
using GType = unsigned long;
enum AccessibleSlot { kGetNChildren = 3, kRefChild = 4, kGetIndexInParent = 5, kInitialize = 17, kSlotsUsed = 18 };
enum SelectionSlot { kAddSelection = 0, kIsChildSelected = 4 };
constexpr size_t kInterfaceHead = 2 * sizeof(GType);

struct NotebookAccessibleClass {
    int (*nChildren)(void*) = nullptr;
    void* (*refChild)(void*, int) = nullptr;
    void (*initialize)(void*, void*) = nullptr;
    int (*addSelection)(void*, int) = nullptr;
    int (*isChildSelected)(void*, int) = nullptr;
};
NotebookAccessibleClass g_gtkNotebook;  // GTK's own functions of the notebook's accessible
int (*g_gtkTabIndex)(void*) = nullptr;  // and of a tab's

void* AccessibleWidget(void* accessible) {
    static auto widget = NativeFunction<void* (*)(void*)>("gtk_accessible_get_widget");
    return accessible && widget ? widget(accessible) : nullptr;
}

bool IsShownPage(void* page) {
    static auto isVisible = NativeFunction<int (*)(void*)>("gtk_widget_get_visible");
    return page && isVisible && isVisible(page);
}

void* NthPage(void* notebook, int at) {
    static auto nthPage = NativeFunction<void* (*)(void*, int)>("gtk_notebook_get_nth_page");
    return nthPage && at >= 0 ? nthPage(notebook, at) : nullptr;
}

int PageCount(void* notebook) {
    static auto count = NativeFunction<int (*)(void*)>("gtk_notebook_get_n_pages");
    return count ? count(notebook) : 0;
}

// The number of shown pages before the page at `at` (all of them for the page count).
int ShownBefore(void* notebook, int at) {
    int shown = 0;
    for (int i = 0; i < at; ++i) shown += IsShownPage(NthPage(notebook, i)) ? 1 : 0;
    return shown;
}

// The place among all pages of the shown page `index`, or -1.
int PlaceOfShown(void* notebook, int index) {
    for (int i = 0, n = PageCount(notebook), shown = 0; i < n && index >= 0; ++i)
        if (IsShownPage(NthPage(notebook, i)) && shown++ == index) return i;
    return -1;
}

// The index of the page at `at` among the shown pages, -1 for a hidden page.
int IndexAmongShown(void* notebook, int at) {
    return IsShownPage(NthPage(notebook, at)) ? ShownBefore(notebook, at) : -1;
}

// GTK's accessible notebook makes the tab of each page given to the notebook and tells every
// listener at once that it came, at the page's place among all pages ("children-changed::add";
// the bridge to a desktop's accessibility service hears every object's notifications as they
// are emitted, before any handler of the object could stop them). A page given to the
// notebook hidden is not told of: GTK's handler of the notebook's page-added signal, which
// makes the tab and tells of it, is held back for it, and the tab is made when the page is
// first shown (ShowNotebookPage), and told of at its index among the shown pages. The program
// connects handlers of its own to the notebook before GTK connects its handlers, so that they
// run first: they hold GTK's handler back for a hidden page and mark the page, whose tab then
// waits; GTK's handler of a page's removal, which takes the tab for granted, is held back for
// a page whose tab waits.
struct Following {
    unsigned long gtkTabMaker = 0, gtkTabRemover = 0;  // GTK's handlers (0: not found)
    bool makerHeld = false, removerHeld = false;
};

// The key of a notebook widget's Following, which it carries once it has its accessible
// object (GTK's call for the object makes one where there is none), and the key of the mark of
// a page whose tab waits.
constexpr const char* kFollowingKey = "quillon64-following";
constexpr const char* kTabWaitsKey = "quillon64-tab-waits";

void* ObjectData(void* object, const char* key) {
    static auto getData = NativeFunction<void* (*)(void*, const char*)>("g_object_get_data");
    return object && getData ? getData(object, key) : nullptr;
}

void SetObjectData(void* object, const char* key, void* data) {
    static auto setData = NativeFunction<void (*)(void*, const char*, void*)>("g_object_set_data");
    if (object && setData) setData(object, key, data);
}

bool TabWaits(void* page) { return ObjectData(page, kTabWaitsKey) != nullptr; }

// GTK's handler is held back for one emission of its signal: blocked by the notebook's handler
// that runs before it, unblocked by the one that runs after the emission's handlers (GLib
// runs a handler unblocked during an emission only from the next emission on).
void Hold(void* notebook, unsigned long handler, bool& held) {
    static auto block = NativeFunction<void (*)(void*, unsigned long)>("g_signal_handler_block");
    if (handler && !held && block) {
        block(notebook, handler);
        held = true;
    }
}

void Release(void* notebook, unsigned long handler, bool& held) {
    static auto unblock = NativeFunction<void (*)(void*, unsigned long)>("g_signal_handler_unblock");
    if (held && unblock) {
        unblock(notebook, handler);
        held = false;
    }
}

void OnPageAdded(void* notebook, void* page, unsigned /*place*/, void* following) {
    auto* f = static_cast<Following*>(following);
    bool hidden = f->gtkTabMaker && !IsShownPage(page);
    if (hidden) Hold(notebook, f->gtkTabMaker, f->makerHeld);
    SetObjectData(page, kTabWaitsKey, hidden ? following : nullptr);
}

void AfterPageAdded(void* notebook, void* /*page*/, unsigned /*place*/, void* following) {
    auto* f = static_cast<Following*>(following);
    Release(notebook, f->gtkTabMaker, f->makerHeld);
}

void OnPageRemoved(void* notebook, void* page, unsigned /*place*/, void* following) {
    auto* f = static_cast<Following*>(following);
    if (TabWaits(page)) Hold(notebook, f->gtkTabRemover, f->removerHeld);
    SetObjectData(page, kTabWaitsKey, nullptr);
}

void AfterPageRemoved(void* notebook, void* /*page*/, unsigned /*place*/, void* following) {
    auto* f = static_cast<Following*>(following);
    Release(notebook, f->gtkTabRemover, f->removerHeld);
}

// The first handler of the notebook's signal connected without data of its own (as GTK connects
// its accessible object's handlers), or 0.
unsigned long HandlerWithoutData(void* notebook, const char* signal) {
    enum { kMatchId = 1, kMatchData = 16 };
    static auto lookup = NativeFunction<unsigned (*)(const char*, GType)>("g_signal_lookup");
    static auto find = NativeFunction<unsigned long (*)(void*, int, unsigned, unsigned, void*, void*, void*)>(
        "g_signal_handler_find");
    static auto notebookType = NativeFunction<GType (*)()>("gtk_notebook_get_type");
    if (!lookup || !find || !notebookType) return 0;
    unsigned id = lookup(signal, notebookType());
    return id ? find(notebook, kMatchId | kMatchData, id, 0, nullptr, nullptr, nullptr) : 0;
}

int ShownChildren(void* accessible) {
    void* notebook = AccessibleWidget(accessible);
    return notebook ? ShownBefore(notebook, PageCount(notebook)) : 0;
}

void* RefShownChild(void* accessible, int index) {
    static auto currentPage = NativeFunction<int (*)(void*)>("gtk_notebook_get_current_page");
    void* notebook = AccessibleWidget(accessible);
    int at = PlaceOfShown(notebook, index);
    // GTK's own focus tracking asks for the tab of the page in front by the page's place among
    // all pages, and takes it for granted: while every page is hidden (nothing selected) that
    // page is hidden too, and it is given GTK's own tab, as before.
    if (at < 0 && notebook && currentPage && index == currentPage(notebook) && !IsShownPage(NthPage(notebook, index)))
        at = index;
    // GTK's look-up of a page's accessible parent asks for the child at the page's place among
    // all pages too, and takes it for granted: a hidden page whose tab waits stands in the
    // notebook, outside its tabs, and is given the notebook's own object.
    static auto ref = NativeFunction<void* (*)(void*)>("g_object_ref");
    if (at < 0 && notebook && ref) {
        void* page = NthPage(notebook, index);
        if (page && TabWaits(page) && !IsShownPage(page)) return ref(accessible);
    }
    return at >= 0 ? g_gtkNotebook.refChild(accessible, at) : nullptr;
}

int TabIndex(void* tab) {
    static auto parentOf = NativeFunction<void* (*)(void*)>("atk_object_get_parent");
    int at = g_gtkTabIndex(tab);
    void* notebook = at >= 0 && parentOf ? AccessibleWidget(parentOf(tab)) : nullptr;
    return notebook ? IndexAmongShown(notebook, at) : at;
}

int SelectShown(void* accessible, int index) {
    int at = PlaceOfShown(AccessibleWidget(accessible), index);
    return at >= 0 && g_gtkNotebook.addSelection(accessible, at);
}

int IsShownChildSelected(void* accessible, int index) {
    int at = PlaceOfShown(AccessibleWidget(accessible), index);
    return at >= 0 && g_gtkNotebook.isChildSelected(accessible, at);
}

void FreeFollowing(void* following) { delete static_cast<Following*>(following); }

void InitializeNotebookAccessible(void* accessible, void* notebook) {
    using Connect = unsigned long (*)(void* instance, const char* signal, void (*handler)(), void* data,
                                      void (*destroy)(void* data, void* closure), int flags);
    static auto connect = NativeFunction<Connect>("g_signal_connect_data");
    static auto setDataFull =
        NativeFunction<void (*)(void*, const char*, void*, void (*)(void*))>("g_object_set_data_full");
    if (!notebook || ObjectData(notebook, kFollowingKey) || !connect || !setDataFull) {
        g_gtkNotebook.initialize(accessible, notebook);
        return;
    }
    // The program's handlers come first. GTK's are told apart as the ones its set-up connects
    // without data; where some other handler without data was there before, or GTK's are not
    // found, no tab is held back.
    auto* following = new Following;
    setDataFull(notebook, kFollowingKey, following, &FreeFollowing);
    constexpr int kAfter = 1;  // G_CONNECT_AFTER
    connect(notebook, "page-added", reinterpret_cast<void (*)()>(&OnPageAdded), following, nullptr, 0);
    connect(notebook, "page-added", reinterpret_cast<void (*)()>(&AfterPageAdded), following, nullptr, kAfter);
    connect(notebook, "page-removed", reinterpret_cast<void (*)()>(&OnPageRemoved), following, nullptr, 0);
    connect(notebook, "page-removed", reinterpret_cast<void (*)()>(&AfterPageRemoved), following, nullptr, kAfter);
    unsigned long makerBefore = HandlerWithoutData(notebook, "page-added");
    unsigned long removerBefore = HandlerWithoutData(notebook, "page-removed");
    g_gtkNotebook.initialize(accessible, notebook);
    unsigned long maker = HandlerWithoutData(notebook, "page-added");
    unsigned long remover = HandlerWithoutData(notebook, "page-removed");
    if (!makerBefore && !removerBefore && maker && remover) {
        following->gtkTabMaker = maker;
        following->gtkTabRemover = remover;
    }
}

// The functions of the accessible class of the type that `typeFunction` answers (the class
// kept for the process), or null where GTK has no such type, or its class is smaller than
// ATK's class structure or does not define each of the `own` functions itself rather than
// take its parent's (a check that the structure is laid out as expected: GTK's notebook
// defines its own child lookup and set-up, and its tab its own index).
void** AccessibleFunctions(const char* typeFunction, std::initializer_list<int> own, void** klass) {
    struct TypeQuery {
        GType type;
        const char* name;
        unsigned classSize, instanceSize;
    };
    static auto query = NativeFunction<void (*)(GType, TypeQuery*)>("g_type_query");
    static auto classRef = NativeFunction<void* (*)(GType)>("g_type_class_ref");
    static auto parentType = NativeFunction<GType (*)(GType)>("g_type_parent");
    auto type = NativeFunction<GType (*)()>(typeFunction);
    if (!query || !classRef || !parentType || !type) return nullptr;
    constexpr GType kObjectType = 20 << 2;  // GObject's fundamental type number
    TypeQuery object{}, accessible{};
    query(kObjectType, &object);
    query(type(), &accessible);
    if (!object.classSize || accessible.classSize < object.classSize + kSlotsUsed * sizeof(void*)) return nullptr;
    auto functions = [&](void* of) { return reinterpret_cast<void**>(static_cast<char*>(of) + object.classSize); };
    *klass = classRef(type());
    void** mine = functions(*klass);
    void** parents = functions(classRef(parentType(type())));
    for (int slot : own)
        if (!mine[slot] || mine[slot] == parents[slot]) return nullptr;
    return mine;
}

template <class Function>
void Replace(void** slot, Function& gtks, Function ours) {
    gtks = reinterpret_cast<Function>(*slot);
    *slot = reinterpret_cast<void*>(ours);
}

}  // namespace

bool ListOnlyShownPagesToAssistiveTools() {
    static const bool changed = [] {
        static auto peek = NativeFunction<void* (*)(void*, GType)>("g_type_interface_peek");
        static auto selectionType = NativeFunction<GType (*)()>("atk_selection_get_type");
        void* bookClass = nullptr;
        void* tabClass = nullptr;
        void** book =
            AccessibleFunctions("gtk_notebook_accessible_get_type", {kRefChild, kInitialize}, &bookClass);
        void** tab = AccessibleFunctions("gtk_notebook_page_accessible_get_type", {kGetIndexInParent}, &tabClass);
        void** selection = book && peek && selectionType
                               ? reinterpret_cast<void**>(static_cast<char*>(peek(bookClass, selectionType())) +
                                                          kInterfaceHead)
                               : nullptr;
        if (!book || !tab || !book[kGetNChildren] || !selection || !selection[kAddSelection] ||
            !selection[kIsChildSelected])
            return false;
        Replace(&book[kGetNChildren], g_gtkNotebook.nChildren, &ShownChildren);
        Replace(&book[kRefChild], g_gtkNotebook.refChild, &RefShownChild);
        Replace(&book[kInitialize], g_gtkNotebook.initialize, &InitializeNotebookAccessible);
        Replace(&selection[kAddSelection], g_gtkNotebook.addSelection, &SelectShown);
        Replace(&selection[kIsChildSelected], g_gtkNotebook.isChildSelected, &IsShownChildSelected);
        Replace(&tab[kGetIndexInParent], g_gtkTabIndex, &TabIndex);
        return true;
    }();
    return changed;
}

namespace {

// Whether the notebook has its accessible object, which an assistive tool may follow: only
// then is there anyone to tell of its tabs (and their places worth working out).
bool Followed(void* notebook) { return g_gtkNotebook.refChild && ObjectData(notebook, kFollowingKey); }

// Tells an assistive tool that follows the notebook's accessible object (see Followed) that
// the tab of the page now at `at` came (at `index` among the shown pages) or went (from
// `index`).
void TellTabChange(void* notebook, int at, int index, bool came) {
    static auto accessibleOf = NativeFunction<void* (*)(void*)>("gtk_widget_get_accessible");
    static auto emit = NativeFunction<void (*)(void*, const char*, ...)>("g_signal_emit_by_name");
    static auto unref = NativeFunction<void (*)(void*)>("g_object_unref");
    if (index < 0 || !accessibleOf || !emit || !unref || !Followed(notebook)) return;
    void* accessible = accessibleOf(notebook);
    if (void* tab = accessible ? g_gtkNotebook.refChild(accessible, at) : nullptr) {
        emit(accessible, came ? "children-changed::add" : "children-changed::remove", index, tab, nullptr);
        unref(tab);
    }
}

// Makes the tab of the shown page at `at`, which waited while the page was hidden, as GTK makes
// the tab of a page given to the notebook: GTK's handler of the notebook's page-added signal
// makes it and tells an assistive tool that it came, at its index among the shown pages.
void MakeWaitingTab(void* notebook, void* page, int at) {
    static auto emit = NativeFunction<void (*)(void*, const char*, ...)>("g_signal_emit_by_name");
    if (emit && IsShownPage(page)) emit(notebook, "page-added", page, unsigned(IndexAmongShown(notebook, at)));
}

// Shows or hides the page with its tab label; where `tell`, tells an assistive tool that
// follows the notebook that the tab came or went.
void SetPageShown(wxWindow* page, bool show, bool tell) {
    if (!page) return;
    static auto tabLabel = NativeFunction<void* (*)(void*, void*)>("gtk_notebook_get_tab_label");
    static auto pageNumber = NativeFunction<int (*)(void*, void*)>("gtk_notebook_page_num");
    void* notebook = Widget(page->GetParent());
    void* widget = Widget(page);
    // Asked only of a page of the notebook: GTK complains of any other child.
    bool isPage = tabLabel && IsPageOf(notebook, widget);
    // A selection shows and hides every page: the places of tabs are worked out only where an
    // assistive tool may be told of them.
    bool followed = tell && isPage && Followed(notebook);
    int at = followed ? pageNumber(notebook, widget) : -1;
    bool wasShown = IsShownPage(widget);
    int before = followed ? IndexAmongShown(notebook, at) : -1;
    page->Show(show);
    if (!isPage) return;
    if (void* tab = tabLabel(notebook, widget)) ShowLabels(tab, &show);
    if (followed && TabWaits(widget)) MakeWaitingTab(notebook, widget, at);
    else if (followed && wasShown != IsShownPage(widget))
        TellTabChange(notebook, at, show ? IndexAmongShown(notebook, at) : before, show);
}

}  // namespace

void ShowNotebookPage(wxWindow* page, bool show) { SetPageShown(page, show, true); }

void LayOutHiddenNotebookPage(wxWindow* page) {
    if (!page || !page->GetParent()) return;
    SetPageShown(page, true, false);
    LayOutNow(page->GetParent());
    SetPageShown(page, false, false);
}

namespace {

// The first label in a tab, or in any widget (the toolkit's tab is a box with the label in it).
void FindLabel(void* widget, void* found) {
    static auto forEach = NativeFunction<void (*)(void*, void (*)(void*, void*), void*)>("gtk_container_foreach");
    void*& label = *static_cast<void**>(found);
    if (label) return;
    if (IsA(widget, "gtk_label_get_type")) label = widget;
    else if (forEach && IsA(widget, "gtk_container_get_type")) forEach(widget, &FindLabel, found);
}

// The title a page's tab shows (the text the toolkit gives for the page's title), or `none`
// where its tab has no label.
wxString TabTitle(void* notebook, void* page, const wxString& none) {
    static auto tabLabel = NativeFunction<void* (*)(void*, void*)>("gtk_notebook_get_tab_label");
    static auto labelText = NativeFunction<const char* (*)(void*)>("gtk_label_get_text");
    void* label = nullptr;
    // Asked only of a page of the notebook: GTK complains of any other child.
    if (tabLabel && labelText && IsPageOf(notebook, page)) FindLabel(tabLabel(notebook, page), &label);
    const char* text = label ? labelText(label) : nullptr;
    return text ? wxString::FromUTF8(text) : none;
}

// Moves a page of the notebook to `to` the way the toolkit itself offers, slower than a move
// of GTK's own: the page is taken out of the notebook and put back at `to`, and keeps its
// title (as its tab shows it), its image, and whether it is shown and which page is selected.
// The toolkit takes a page out by its place in its lists: the page must stand at the same place
// in its page list and in GTK's notebook, and its tab list must reach both places; otherwise
// the toolkit could not take it out right, and the page stays where it is.
//
// Where the program follows GTK's handlers of the notebook's page signals (see
// InitializeNotebookAccessible), an assistive tool hears of the page's tab as of a move of
// GTK's own: a shown page's tab goes from its index among the shown pages and comes at its new
// one; of a hidden page's tab it hears nothing. GTK's accessible object of the tab stays the
// tab's throughout: GTK's handlers are held back while the page goes and comes (the page is
// marked as one whose tab waits, and comes back hidden), so that GTK neither tells of the tab
// at its place among all pages nor makes a new object for it. (Replaced, GTK's object of the
// tab would go without being told that its page went, and keep a handler on the notebook.)
// Elsewhere GTK's handlers tell of the page's going and coming themselves.
void ReinsertNotebookPage(wxNotebook* notebook, wxWindow* page, size_t to) {
    static auto pageNumber = NativeFunction<int (*)(void*, void*)>("gtk_notebook_page_num");
    static auto currentPage = NativeFunction<int (*)(void*)>("gtk_notebook_get_current_page");
    static auto showsTabs = NativeFunction<int (*)(void*)>("gtk_notebook_get_show_tabs");
    static auto canFocus = NativeFunction<int (*)(void*)>("gtk_widget_get_can_focus");
    static auto setCanFocus = NativeFunction<void (*)(void*, int)>("gtk_widget_set_can_focus");
    void* book = Widget(notebook);
    void* widget = Widget(page);
    int from = notebook && page ? notebook->FindPage(page) : wxNOT_FOUND;
    if (!book || !widget || !pageNumber || !currentPage || !showsTabs || !canFocus || !setCanFocus ||
        from == wxNOT_FOUND || !IsPageOf(book, widget) || pageNumber(book, widget) != from ||
        to >= notebook->GetPageCount() || size_t(from) >= ToolkitTabCount(notebook) || to >= ToolkitTabCount(notebook))
        return;
    const wxString title = TabTitle(book, widget, notebook->GetPageText(size_t(from)));
    const int image = notebook->GetPageImage(size_t(from));
    const bool shown = IsShownPage(widget);
    void* selected = NthPage(book, currentPage(book));
    auto* following = Followed(book) ? static_cast<Following*>(ObjectData(book, kFollowingKey)) : nullptr;
    const bool told = following && following->gtkTabMaker && following->gtkTabRemover;
    // Whether GTK has an object of the page's tab, which it keeps.
    const bool kept = told && !TabWaits(widget);

    // The page goes hidden (an assistive tool hears that a shown page's tab went).
    if (shown) SetPageShown(page, false, told);
    if (told) SetObjectData(widget, kTabWaitsKey, following);
    // The notebook shows no tabs while the page goes (see ShowNotebookTabs): GTK's object of its
    // tab, whether GTK's handler tells that it went or it is kept, then finds no label to look
    // for outside the notebook. Hiding the tabs makes the notebook unfocusable, which is put
    // back. (GTK hides the box of a hidden page's tab as its layout does, and shows it with
    // the page at the next layout.)
    const bool tabsShown = showsTabs(book) != 0;
    const bool focusable = canFocus(book) != 0;
    if (tabsShown) ShowNotebookTabs(notebook, false);
    notebook->RemovePage(size_t(from));
    if (tabsShown) {
        ShowNotebookTabs(notebook, true);
        setCanFocus(book, focusable ? 1 : 0);
    }
    // Put back at `to`, or after the last page where the toolkit refuses that place. A page
    // the toolkit refuses at both stays out of the notebook, which the error log has said; it
    // is only shown or hidden as before (SetPageShown leaves a page outside its notebook at that).
    if (PutPageBack(notebook, page, to, title, image) != wxNOT_FOUND) {
        // Back hidden, the page's tab waits (see OnPageAdded); where GTK kept its object, it
        // does not.
        if (kept) SetObjectData(widget, kTabWaitsKey, nullptr);
        SetPageShown(page, shown, told);
    } else {
        SetPageShown(page, shown, false);
    }
    // The page selected before stays selected (GTK passes the selection on when the selected
    // page goes, and may give it to a page that comes to a notebook without a selection).
    if (selected && IsShownPage(selected) && NthPage(book, currentPage(book)) != selected) {
        int at = pageNumber(book, selected);
        if (at >= 0) notebook->ChangeSelection(size_t(at));
    }
}

}  // namespace

void MoveNotebookPage(wxNotebook* notebook, wxWindow* page, size_t to) {
    int from = notebook && page ? notebook->FindPage(page) : wxNOT_FOUND;
    if (from == wxNOT_FOUND || size_t(from) == to || to >= notebook->GetPageCount()) return;
    void* book = Widget(notebook);
    int before = Followed(book) ? IndexAmongShown(book, from) : -1;
    if (!MoveToolkitPage(notebook, size_t(from), to)) {
        // The toolkit's lists are not as a move of GTK's own expects them (and are as they were).
        ReinsertNotebookPage(notebook, page, to);
        return;
    }
    // An assistive tool that follows the notebook is told that a shown page's tab moved: it
    // went from its place and came to its new one.
    if (before >= 0) {
        TellTabChange(book, int(to), before, false);
        TellTabChange(book, int(to), IndexAmongShown(book, int(to)), true);
    }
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

void SetAccessibleName(wxWindow* window, const char* name) {
    static auto accessibleOf = NativeFunction<void* (*)(void*)>("gtk_widget_get_accessible");
    static auto setName = NativeFunction<void (*)(void*, const char*)>("atk_object_set_name");
    void* widget = Widget(window);
    if (void* accessible = widget && accessibleOf ? accessibleOf(widget) : nullptr; accessible && setName)
        setName(accessible, name);
}
