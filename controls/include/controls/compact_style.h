// The text boxes of the pages are small: a style installed once for the whole program trims
// the theme's padding and minimum height of entries, so that boxes sized for their digits
// stay compact while still showing every digit.
#pragma once

void InstallCompactEntryStyle();

class wxWindow;

// The room across that GTK takes from an entry of this style for its padding and border (the
// text shows in what is left), read from the entry's own style; -1 when it cannot be read.
// The toolkit's own estimate (GetSizeFromTextSize) is a pixel short before the entry is
// first shown and two pixels long after.
int EntryFrameWidth(wxWindow* entry);
