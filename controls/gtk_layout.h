// Lays a window out now, as the toolkit's next layout pass would.
//
// GTK sizes the widgets of a top-level window in its own layout pass, before it draws. A
// status text forces the window to be drawn at once (the status bar updates itself there and
// then), and a notebook that has just been given new pages would then draw their tabs before
// they were ever given a size ("Drawing a gadget with negative dimensions"). Changing the
// notebook's pages therefore ends with this call.
#pragma once

class wxWindow;

void LayOutNow(wxWindow* window);

// Lets GTK give the window less room than its size: the toolkit passes every size set by the
// program on to GTK as the widget's minimum, and a page fitted to its sizer would then force
// the notebook to its size (GTK complains when it has less room, and the page cannot scroll).
void ReleaseNativeMinimum(wxWindow* window);
