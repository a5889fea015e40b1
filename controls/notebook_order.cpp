#include "controls/notebook_order.h"

#include <utility>

#include <wx/list.h>
#include <wx/log.h>
#include <wx/notebook.h>

#include "controls/gtk_native.h"

namespace {

// The toolkit's list of a notebook's pages (beside its list of their tabs) is a protected
// member of its book control class. A class derived from the notebook may name it: the
// pointer to the member it gives is a member pointer of the book control class, valid on any
// notebook.
struct PageListAccess : wxNotebook {
    static wxVector<wxWindow*> wxBookCtrlBase::*Pages() { return &PageListAccess::m_pages; }
};

// The notebook's list of tabs is a list type of the toolkit's library whose type information
// the library does not export: its own functions, inline in the toolkit's headers, would have
// the sanitizer's check of dynamic types look that information up. The list is reached through
// its base class instead, whose node lookup is protected and exported by the library, and its
// nodes through their base class, whose link to the next node is protected.
struct ListAccess : wxListBase {
    using NodeAt = wxNodeBase* (wxListBase::*)(size_t) const;
    static NodeAt NodeLookup() { return &ListAccess::Item; }
};

struct NodeAccess : wxNodeBase {
    using Link = wxNodeBase* (wxNodeBase::*)() const;
    static Link NextLink() { return &NodeAccess::GetNext; }
};

// The node of the tab at `at` in the list; null beyond its end.
wxNodeBase* TabNode(const wxListBase& tabs, size_t at) { return (tabs.*ListAccess::NodeLookup())(at); }

// The node after `node` in its list; null after the last.
wxNodeBase* NextNode(const wxNodeBase* node) { return (node->*NodeAccess::NextLink())(); }

// The data of the tab at `at` in the list (a node's data is the tab's); null beyond its end.
void* TabDataAt(const wxListBase& tabs, size_t at) {
    const wxNodeBase* node = TabNode(tabs, at);
    return node ? *node->GetDataPtr() : nullptr;
}

// Moves the entry at `from` to `to` in the page list and the tab list, the entries between
// each by one place toward `from`; the tab list's nodes stay where they are, their data move.
// False, with nothing changed, where a place lies outside a list or a node is missing.
bool MoveEntries(wxVector<wxWindow*>& pages, const wxListBase& tabs, size_t from, size_t to) {
    if (from >= pages.size() || to >= pages.size() || from >= tabs.GetCount() || to >= tabs.GetCount()) return false;
    // The tab list's nodes from the first place to the last, all there before anything moves.
    const size_t first = from < to ? from : to, last = from < to ? to : from;
    wxNodeBase* start = TabNode(tabs, first);
    wxNodeBase* end = start;
    for (size_t i = first; end && i < last; ++i) end = NextNode(end);
    if (!start || !end) return false;

    wxWindow* page = pages[from];
    pages.erase(pages.begin() + from);
    pages.insert(pages.begin() + to, page);
    if (from < to) {
        // The data at `from` (the start) goes to the end, the others one place forward.
        void* moved = *start->GetDataPtr();
        for (wxNodeBase* node = start; node != end;) {
            wxNodeBase* next = NextNode(node);
            *node->GetDataPtr() = *next->GetDataPtr();
            node = next;
        }
        *end->GetDataPtr() = moved;
    } else {
        // The data at `from` (the end) goes to the start, the others one place back.
        void* carried = *end->GetDataPtr();
        for (wxNodeBase* node = start;; node = NextNode(node)) {
            std::swap(carried, *node->GetDataPtr());
            if (node == end) break;
        }
    }
    return true;
}

}  // namespace

bool MoveToolkitPage(wxNotebook* notebook, size_t from, size_t to) {
    static auto reorder = NativeFunction<void (*)(void*, void*, int)>("gtk_notebook_reorder_child");
    static auto nthPage = NativeFunction<void* (*)(void*, int)>("gtk_notebook_get_nth_page");
    static auto pageCount = NativeFunction<int (*)(void*)>("gtk_notebook_get_n_pages");
    if (!notebook || !reorder || !nthPage || !pageCount) return false;
    void* book = notebook->GetHandle();
    wxVector<wxWindow*>& pages = notebook->*PageListAccess::Pages();
    const wxListBase& tabs = notebook->m_pagesData;

    // Before: both places in both lists, the lists (and GTK's) equally long, and the page at
    // `from` GTK's page there; its tab's data is the one at `from`.
    const size_t count = pages.size();
    if (!book || from >= count || to >= count || tabs.GetCount() != count || size_t(pageCount(book)) != count)
        return false;
    wxWindow* page = pages[from];
    void* widget = page ? page->GetHandle() : nullptr;
    void* tab = TabDataAt(tabs, from);
    if (!widget || !tab || nthPage(book, int(from)) != widget) return false;

    reorder(book, widget, int(to));
    if (!MoveEntries(pages, tabs, from, to)) {
        reorder(book, widget, int(from));
        return false;
    }
    // After: the lists still equally long, and the page at `to` in GTK's notebook and in the
    // toolkit's page list, its tab's data at `to` in the tab list.
    if (pages.size() == tabs.GetCount() && pages[to] == page && nthPage(book, int(to)) == widget &&
        TabDataAt(tabs, to) == tab)
        return true;
    // Undone in the order it was done, back to front: the lists as they were before this move
    // (as far as they are still long enough), then GTK's notebook (which a toolkit that follows
    // GTK's reordering follows back).
    MoveEntries(pages, tabs, to, from);
    reorder(book, widget, int(from));
    return false;
}

size_t ToolkitTabCount(wxNotebook* notebook) {
    return notebook ? static_cast<const wxListBase&>(notebook->m_pagesData).GetCount() : 0;
}

namespace {

// Whether the toolkit takes `page` into the notebook at `at`. Its insertion checks the place and
// the page's parent by assertions (a message box in the program) before it refuses them: they
// are checked here first, so that a refusal stays the caller's to handle and report.
bool InsertAt(wxNotebook* notebook, wxWindow* page, size_t at, const wxString& title, int image) {
    if (!notebook->GetHandle() || page->GetParent() != notebook || at > notebook->GetPageCount()) return false;
    return notebook->InsertPage(at, page, title, false, image);
}

}  // namespace

int PutPageBack(wxNotebook* notebook, wxWindow* page, size_t to, const wxString& title, int image) {
    if (!notebook || !page) return wxNOT_FOUND;
    if (InsertAt(notebook, page, to, title, image)) return int(to);
    const size_t last = notebook->GetPageCount();
    if (to != last && InsertAt(notebook, page, last, title, image)) return int(last);
    wxLogError("%s", "The notebook page \"" + title + "\" was taken out to be moved and could not be put back (" +
                         (page->GetParent() != notebook ? "it is no longer the notebook's window"
                                                        : "the notebook refused it") +
                         "); it is missing from the notebook.");
    return wxNOT_FOUND;
}
