// The program's own pictures are XPM data compiled in. The toolkit's XPM reader looks every
// pixel's characters up as a string; the logo has a quarter of a million of them, which
// takes longer than the rest of the window's start. This reader takes the common form (one or
// two characters per pixel, every colour "c #RRGGBB") through a table instead, and leaves
// every other form to the toolkit: the image is the same either way.
#pragma once

#include <wx/image.h>

wxImage ImageFromXpm(const char* const* xpm);

// The table reader alone: an invalid image for data of any other form.
wxImage ImageFromTableXpm(const char* const* xpm);
