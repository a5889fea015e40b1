// The toolkit's own lists of a notebook's pages, in GTK's order; and a page taken out of a
// notebook put back.
#pragma once

#include <cstddef>

class wxNotebook;
class wxString;
class wxWindow;

// Moves the page at `from` to `to` (0 for the first) in GTK's notebook and, as GTK has moved
// it, in the toolkit's two lists of the notebook's pages (the pages, and the data of their
// tabs): the toolkit finds a page and its tab by their place in these lists. The page keeps
// its native windows and its tab.
//
// The toolkit is not trusted to be as this move expects. Before the move, both places must
// lie in both lists, the lists must be equally long, and GTK's page at `from` must be the
// toolkit's. After it, the lists must still be equally long, and the page must stand at `to`
// in GTK's notebook and in the toolkit's page list, with its tab's data at `to` in the tab
// list (a toolkit that followed GTK's reordering itself would have moved them once more).
// Where a check fails, the move is undone (the lists and GTK's notebook are as they were) and
// the answer is false: the page is then to be moved another way (see MoveNotebookPage).
bool MoveToolkitPage(wxNotebook* notebook, size_t from, size_t to);

// The number of entries in the toolkit's list of the data of the notebook's tabs: its number
// of pages while the toolkit's two lists agree. The toolkit looks a tab up by a page's place
// without a check, and fails on a place beyond this list.
size_t ToolkitTabCount(wxNotebook* notebook);

// Puts `page`, which was taken out of the notebook, back at `to` (0 for the first) with its
// title and image, not selected, and answers where it stands. Where the notebook refuses that
// place (the toolkit refuses one beyond its pages), the page goes after the last. Where it
// refuses the page there too (the page is no longer the notebook's child window: a handler of
// its going may have given it to another window), the page stays out of the notebook, neither
// destroyed nor given up (its parent window owns it), the toolkit's error log says which page
// is missing from the notebook, and the answer is wxNOT_FOUND, on which the caller acts.
int PutPageBack(wxNotebook* notebook, wxWindow* page, size_t to, const wxString& title, int image);
