// Built with the include directories of the pages library, this file must not compile: the
// pages reach the frame only through their bindings, and no folder the pages see holds the
// frame's headers. The lines before the last show that the pages' own headers, the page kit,
// the controls and the hardware are found here, so the last line fails for its own reason.
#include "pages/bindings.h"
#include "pages/engine/register_page.h"
#include "pagekit/page_protocol.h"
#include "controls/page_panel.h"
#include "hw/devices.h"
#include "app/frame.h"
