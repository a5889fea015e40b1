// The few GTK calls the program makes beside the toolkit, each where the toolkit has no call
// of its own. They are found in the GTK library the toolkit has already loaded (no GTK headers
// are needed to build), and do nothing where it has none.
#pragma once

#include <cstddef>

class wxNotebook;
class wxWindow;

// The function of that name in the libraries the process has loaded (GTK, GDK, GLib), as a
// pointer of type Function; null where there is none. Every native call of the program is
// found through it.
void* NativeSymbol(const char* name);
template <class Function>
Function NativeFunction(const char* name) {
    return reinterpret_cast<Function>(NativeSymbol(name));
}

// Lays the window's top-level window out now, as GTK's next layout pass would. GTK sizes the
// widgets of a window in that pass, before it draws; a status text forces the window to be
// drawn at once (the status bar updates itself there and then), and a notebook that has just
// been given new pages would then draw their tabs before they were ever given a size
// ("Drawing a gadget with negative dimensions"). Changing the notebook's pages therefore ends
// with this call.
void LayOutNow(wxWindow* window);

// Lets GTK give the window less room than its size: the toolkit passes every size set by the
// program on to GTK as the widget's minimum, and a page fitted to its sizer would then force
// the notebook to its size (GTK complains when it has less room, and the page cannot scroll).
void ReleaseNativeMinimum(wxWindow* window);

// Gives a scrolled window classic scroll bars: drawn beside its content whenever the content
// is larger than the window's area. GTK's own overlay scroll bars show only while the pointer
// moves over the window, so that a page larger than its area looks whole, only cut off.
void UseClassicScrollBars(wxWindow* window);

// Whether the window's scroll bars are overlay ones (false for a window without them).
bool HasOverlayScrollBars(wxWindow* window);

// Takes a page that is not in its notebook out of GTK's widget tree, as removing it from the
// notebook does, until the notebook adds it: the toolkit parents a notebook's child to the
// notebook as soon as it is created, and a child created while the window is realized is
// realized with every control in it, hidden or not. A realized control costs the toolkit on
// each of its walks over the realized windows (the end of the busy cursor visits every one).
// Out of the tree, a page is also restyled on its own: in it, a control that is given a
// colour of its own has GTK restyle the whole window.
void TakeOutOfNativeTree(wxWindow* page);

// Has GTK measure the window and every window in it now; it keeps each size until the window
// changes, so that a page measured in idle time is laid out the quicker when it is shown.
void MeasureNatively(wxWindow* window);

// Shows or hides the tabs of a notebook. While it removes pages, the notebook shows no tabs:
// GTK's accessibility layer (active wherever an assistive tool or a desktop's accessibility
// service listens) asks each page that goes for its tab label after the page has left the
// notebook ("gtk_notebook_get_tab_label: assertion 'list != NULL' failed"), and asks only
// while the notebook shows tabs.
void ShowNotebookTabs(wxWindow* notebook, bool show);

// Has GTK's accessibility layer give an assistive tool (a screen reader) only the tabs that a
// notebook shows: the notebook's accessible object counts as its children the shown pages'
// tabs alone, in order, and a tab's index is its place among them. GTK lists a tab for every
// page the notebook holds, hidden or not, so that a notebook keeping hidden pages would be
// read out with them all ("tab 35 of 45"). Changes GTK's accessible classes of notebooks and
// their tabs for the whole process, once however often it is called: call it before a
// notebook hides a page. False where GTK's classes are not as this function expects (then it
// changes nothing).
bool ListOnlyShownPagesToAssistiveTools();

// Moves a page of a notebook to the place `to` (0 for the first), with its tab, as GTK's own
// reordering of tabs does: the page keeps its native windows and its controls (taking it out
// and putting it back would cost the toolkit every one of them), and stays selected if it
// was. The toolkit's own lists of the pages follow (MoveToolkitPage). Where they are not as
// that move expects, the page is taken out of the notebook and put back at `to` instead, with
// its title and image, shown or hidden as before, the same page selected: slower, with the
// same result. Where the toolkit refuses to take it back there, it goes after the last page;
// where it refuses that too, the page stays out and the toolkit's error log says so
// (PutPageBack).
void MoveNotebookPage(wxNotebook* notebook, wxWindow* page, size_t to);

// Shows or hides a page of a notebook with its tab. GTK shows no tab for a hidden page, and
// neither the keyboard nor a click reaches it; its accessibility layer, though, takes a tab
// as visible while the label in the tab is, so the label is shown and hidden with the page.
// Where an assistive tool follows the notebook, it is told that the tab came or went (see
// ListOnlyShownPagesToAssistiveTools); a page given to the notebook hidden is told of when it
// is first shown. A page that is not in its notebook is only shown or hidden.
void ShowNotebookPage(wxWindow* page, bool show);

// Shows a hidden page of a notebook, with its tab, for one layout and hides it again before
// anything is drawn, so that the page and its controls take their places now: nobody is told
// of its tab (an assistive tool hears of a tab only when the page is shown).
void LayOutHiddenNotebookPage(wxWindow* page);

// Whether GTK takes the window as shown, as its own Show left it, whatever its parents (the
// toolkit's IsShown answers false for a notebook page behind another tab). A notebook shows
// a tab for each of its pages that is shown.
bool IsVisibleNatively(wxWindow* window);

// The name of the GTK type of the window's widget ("GtkEntry"), or null where it has none.
const char* NativeTypeName(const wxWindow* window);

// Whether GTK shows the window as enabled: neither it nor any of its parents is disabled.
bool IsSensitive(wxWindow* window);

// Calls changed(data) whenever the window's GTK state changes (among others, when it or a
// parent is enabled or disabled). Answers a handle for StopWatchingState, 0 for none.
unsigned long WatchState(wxWindow* window, void (*changed)(void* data), void* data);
void StopWatchingState(wxWindow* window, unsigned long handle);

// Gives the window's accessible object the name an assistive tool reads out for it: the text
// of a window that draws its text itself (the status bar), of which GTK knows nothing.
void SetAccessibleName(wxWindow* window, const char* name);
