#include "controls/notebook_order.h"

#include <wx/list.h>
#include <wx/notebook.h>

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
// its base class instead, whose node lookup is protected and exported by the library.
struct ListAccess : wxListBase {
    using NodeAt = wxNodeBase* (wxListBase::*)(size_t) const;
    static NodeAt NodeLookup() { return &ListAccess::Item; }
};

// The data of the tab at `at` in the list (a node's data is the tab's).
void*& TabData(wxListBase& tabs, size_t at) { return *(tabs.*ListAccess::NodeLookup())(at)->GetDataPtr(); }

}  // namespace

void MoveToolkitPage(wxNotebook* notebook, size_t from, size_t to) {
    wxVector<wxWindow*>& pages = notebook->*PageListAccess::Pages();
    wxWindow* page = pages[from];
    pages.erase(pages.begin() + from);
    pages.insert(pages.begin() + to, page);
    // The tabs' data move along their list's nodes, each by one place, the moved tab's to `to`;
    // the nodes stay where they are.
    wxListBase& tabs = notebook->m_pagesData;
    void* moved = TabData(tabs, from);
    for (size_t i = from; i < to; ++i) TabData(tabs, i) = TabData(tabs, i + 1);
    for (size_t i = from; i > to; --i) TabData(tabs, i) = TabData(tabs, i - 1);
    TabData(tabs, to) = moved;
}
