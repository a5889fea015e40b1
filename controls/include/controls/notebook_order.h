// The toolkit's own lists of a notebook's pages, in GTK's order.
#pragma once

#include <cstddef>

class wxNotebook;

// Moves the entry of the page at `from` to `to` in the toolkit's two lists of the notebook's
// pages (the pages, and the data of their tabs), as GTK has moved the page itself: the toolkit
// finds a page and its tab by their place in these lists. Both places must lie in the lists.
void MoveToolkitPage(wxNotebook* notebook, size_t from, size_t to);
