// The "LTT Entry" page of the non-transparent bridge of the GS95 family and the HS switches:
// the eight 32-bit Virtual IF entries and the thirty-two 16-bit Link IF entries, one row per
// dword from 0xD94 to 0xDF3. A pair of Link IF entries is shown, stored and written as one
// dword; every row, "Link IF 16-Bits LTT Entry 12-13" included, stores its edits.
#include "pages/bindings.h"
#include "pages/chip/misc_gs95.h"

using namespace regpage;

namespace {

constexpr Row kRows[] = {
    Box("Virtual IF 32-Bits LTT Entry 0", 0xD94, 22001, 4),
    Box("Virtual IF 32-Bits LTT Entry 1", 0xD98, 22002, 4),
    Box("Virtual IF 32-Bits LTT Entry 2", 0xD9C, 20009, 4),
    Box("Virtual IF 32-Bits LTT Entry 3", 0xDA0, 20012, 4),
    Box("Virtual IF 32-Bits LTT Entry 4", 0xDA4, 20015, 4),
    Box("Virtual IF 32-Bits LTT Entry 5", 0xDA8, 20018, 4),
    Box("Virtual IF 32-Bits LTT Entry 6", 0xDAC, 20021, 4),
    Box("Virtual IF 32-Bits LTT Entry 7", 0xDB0, 20024, 4),
    // right column
    Box("Link IF 16-Bits LTT Entry 0-1", 0xDB4, 20027, 4),
    Box("Link IF 16-Bits LTT Entry 2-3", 0xDB8, 20030, 4),
    Box("Link IF 16-Bits LTT Entry 4-5", 0xDBC, 20033, 4),
    Box("Link IF 16-Bits LTT Entry 6-7", 0xDC0, 20036, 4),
    Box("Link IF 16-Bits LTT Entry 8-9", 0xDC4, 20039, 4),
    Box("Link IF 16-Bits LTT Entry 10-11", 0xDC8, 20042, 4),
    Box("Link IF 16-Bits LTT Entry 12-13", 0xDCC, 20045, 4),
    Box("Link IF 16-Bits LTT Entry 14-15", 0xDD0, 20048, 4),
    Box("Link IF 16-Bits LTT Entry 16-17", 0xDD4, 20051, 4),
    Box("Link IF 16-Bits LTT Entry 18-19", 0xDD8, 20054, 4),
    Box("Link IF 16-Bits LTT Entry 20-21", 0xDDC, 20057, 4),
    Box("Link IF 16-Bits LTT Entry 22-23", 0xDE0, 22005, 4),
    Box("Link IF 16-Bits LTT Entry 24-25", 0xDE4, 22008, 4),
    Box("Link IF 16-Bits LTT Entry 26-27", 0xDE8, 22011, 4),
    Box("Link IF 16-Bits LTT Entry 28-29", 0xDEC, 22014, 4),
    Box("Link IF 16-Bits LTT Entry 30-31", 0xDF0, 22017, 4),
};

constexpr Item kLayout[] = {Separator(), Column(0, 7), Separator(), Column(8, 23)};

}  // namespace

Q64_REGISTER_PAGE_IMPLEMENT(wxPanelMiscGS95NT2, "GS95 only", Q64_MISC_GS95NT2_HANDLERS)
const PageBinding g_BindingMiscGS95NT2 = regpage::Binding<wxPanelMiscGS95NT2>::value;
Q64_FIXED_PAGE_SHOW_REGISTERS(wxPanelMiscGS95NT2)
