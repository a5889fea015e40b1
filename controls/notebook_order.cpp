// The toolkit keeps the data of a notebook's tabs in a list type of its own library whose
// type information the library does not export: this file is built without the check of
// dynamic types that needs it (see controls/CMakeLists.txt).
#include "controls/notebook_order.h"

#include <wx/notebook.h>

namespace {

// The toolkit's list of a notebook's pages (beside its list of their tabs), kept by its
// notebook class for itself and its derived classes.
struct NotebookPages : wxNotebook {
    static wxVector<wxWindow*>& Of(wxNotebook* notebook) { return static_cast<NotebookPages*>(notebook)->m_pages; }
};

}  // namespace

void MoveToolkitPage(wxNotebook* notebook, size_t from, size_t to) {
    wxVector<wxWindow*>& pages = NotebookPages::Of(notebook);
    wxWindow* page = pages[from];
    pages.erase(pages.begin() + from);
    pages.insert(pages.begin() + to, page);
    wxGtkNotebookPagesList& tabs = notebook->m_pagesData;
    // The node is taken out of the list, not deleted by it: the list deletes a tab's data with
    // its node.
    wxGtkNotebookPagesList::Node* node = tabs.Item(from);
    wxGtkNotebookPage* tab = node->GetData();
    delete tabs.DetachNode(node);
    tabs.Insert(to, tab);
}
