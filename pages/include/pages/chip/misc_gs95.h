// The chip-register pages of the GS95 switch family and the HS switches: "Misc" and "Misc2" on
// every function of the family, and on its non-transparent bridge function also "LTT Entry"
// (the lookup translation tables) and "NT Misc" (translation BARs, interrupts, scratchpads).
// Each page shows its registers at fixed offsets in the extended configuration space, so a
// 256- or 1024-byte image leaves the rows beyond it reset and disabled.
#pragma once

#include "pages/engine/register_page.h"

// Each X entry pairs a handler, named by the offset of the register it edits, with the id of that
// register's value box, and Q64_DECLARE_PAGE_HANDLER turns the entry into a member declaration.
// Within the run 20018 to 20057 the ids step by 3, but 20033 and 20045 have no entry. By these
// offsets, a 1024-byte image (last offset 0x3FF) covers 0x1DC through 0x34C and leaves 0x844
// onward disabled, while a 256-byte image covers none of the rows.
#define Q64_MISC_GS95_HANDLERS(X, cls)                                                                \
    X(cls, OnTextctrl1DCUpdated, 20018) X(cls, OnTextctrl1E0Updated, 20021)                           \
    X(cls, OnTextctrl208Updated, 20024) X(cls, OnTextctrl20CUpdated, 20027)                           \
    X(cls, OnTextctrl344Updated, 20030) X(cls, OnTextctrl34CUpdated, 20036)                           \
    X(cls, OnTextctrl844Updated, 20039) X(cls, OnTextctrl848Updated, 20042)                           \
    X(cls, OnTextctrl850Updated, 20048) X(cls, OnTextctrl854Updated, 20051)                           \
    X(cls, OnTextctrl858Updated, 20054) X(cls, OnTextctrl85CUpdated, 20057)                           \
    X(cls, OnTextctrl860Updated, 22005) X(cls, OnTextctrl864Updated, 22008)                           \
    X(cls, OnTextctrl868Updated, 22011) X(cls, OnTextctrl86CUpdated, 22014)                           \
    X(cls, OnTextctrl870Updated, 22017) X(cls, OnTextctrl874Updated, 22020)                           \
    X(cls, OnTextctrl878Updated, 22023) X(cls, OnTextctrl87CUpdated, 22026)                           \
    X(cls, OnTextctrl880Updated, 22029) X(cls, OnTextctrl88CUpdated, 22032)                           \
    X(cls, OnTextctrl890Updated, 22035) X(cls, OnTextctrl8A4Updated, 25003)                           \
    X(cls, OnTextctrl8A8Updated, 25006) X(cls, OnTextctrl8ACUpdated, 25009)                           \
    X(cls, OnTextctrl8B0Updated, 25012) X(cls, OnTextctrl8B4Updated, 25015)                           \
    X(cls, OnTextctrl8B8Updated, 25018) X(cls, OnTextctrl8BCUpdated, 25021)                           \
    X(cls, OnTextctrlFB0Updated, 25024) X(cls, OnTextctrlFF8Updated, 25027)                           \
    X(cls, OnTextctrlFFCUpdated, 25030)

// "Misc": switch, PHY, EEPROM-controller and clock registers.
class wxPanelMiscGS95 : public wxScrolledWindow {
    Q64_REGISTER_PAGE(wxPanelMiscGS95, 23004)
    void ShowRegisters(unsigned char* cfg);
    // Expands the list above, so adding or removing a register's handler means editing its X entry
    // here and its definition in the page's source; a definition left without an entry no longer
    // compiles.
    Q64_MISC_GS95_HANDLERS(Q64_DECLARE_PAGE_HANDLER, wxPanelMiscGS95)
};

// Ids here do not follow the offsets: 0x1C4 takes 22002 while 0x1C8 takes 20009. Ids such as 20024
// also appear in the "Misc" list for another register, so an id is unique only within one page.
// The rows 0x1C4 to 0x25C fit in a 1024-byte image; the rows from 0x62C up need a larger one.
#define Q64_MISC_GS95_2_HANDLERS(X, cls)                                                              \
    X(cls, OnTextctrl1C4Updated, 22002) X(cls, OnTextctrl1C8Updated, 20009)                           \
    X(cls, OnTextctrl1D0Updated, 20015) X(cls, OnTextctrl200Updated, 20021)                           \
    X(cls, OnTextctrl204Updated, 20024) X(cls, OnTextctrl220Updated, 20027)                           \
    X(cls, OnTextctrl224Updated, 20030) X(cls, OnTextctrl228Updated, 20033)                           \
    X(cls, OnTextctrl22CUpdated, 20036) X(cls, OnTextctrl230Updated, 20039)                           \
    X(cls, OnTextctrl234Updated, 20042) X(cls, OnTextctrl238Updated, 20045)                           \
    X(cls, OnTextctrl23CUpdated, 20048) X(cls, OnTextctrl240Updated, 20051)                           \
    X(cls, OnTextctrl244Updated, 20054) X(cls, OnTextctrl248Updated, 20057)                           \
    X(cls, OnTextctrl24CUpdated, 22005) X(cls, OnTextctrl250Updated, 22008)                           \
    X(cls, OnTextctrl254Updated, 22011) X(cls, OnTextctrl258Updated, 22014)                           \
    X(cls, OnTextctrl25CUpdated, 22017) X(cls, OnTextctrl62CUpdated, 22020)                           \
    X(cls, OnTextctrl630Updated, 22023) X(cls, OnTextctrl638Updated, 22026)                           \
    X(cls, OnTextctrl63CUpdated, 22029) X(cls, OnTextctrl640Updated, 22032)                           \
    X(cls, OnTextctrl644Updated, 22035) X(cls, OnTextctrl648Updated, 25003)                           \
    X(cls, OnTextctrl64CUpdated, 25006) X(cls, OnTextctrl654Updated, 25012)                           \
    X(cls, OnTextctrl884Updated, 25015)

// "Misc2": error, PHY test, SerDes, GPIO and debug registers.
class wxPanelMiscGS95_2 : public wxScrolledWindow {
    // Misc2 keeps a class of its own, and no offset in its list appears in any other list of this
    // header.
    Q64_REGISTER_PAGE(wxPanelMiscGS95_2, 23005)
    void ShowRegisters(unsigned char* cfg);
    // Declares the Misc2 handlers as members of this class, so a handler of the same name on
    // another page is a separate function.
    Q64_MISC_GS95_2_HANDLERS(Q64_DECLARE_PAGE_HANDLER, wxPanelMiscGS95_2)
};

// Every offset here lies past 0x3FF, so with a 256- or 1024-byte image every row of this page
// stays reset and disabled. The first 20 entries cover each dword from 0xC3C through 0xC88 ((0xC88
// - 0xC3C) / 4 + 1 = 20), and 0xDF4 and 0xFB0 follow apart from them.
#define Q64_MISC_GS95NT1_HANDLERS(X, cls)                                                             \
    X(cls, OnTextctrlC3CUpdated, 22001) X(cls, OnTextctrlC40Updated, 22002)                           \
    X(cls, OnTextctrlC44Updated, 20009) X(cls, OnTextctrlC48Updated, 20012)                           \
    X(cls, OnTextctrlC4CUpdated, 20015) X(cls, OnTextctrlC50Updated, 20018)                           \
    X(cls, OnTextctrlC54Updated, 20021) X(cls, OnTextctrlC58Updated, 20024)                           \
    X(cls, OnTextctrlC5CUpdated, 20027) X(cls, OnTextctrlC60Updated, 20030)                           \
    X(cls, OnTextctrlC64Updated, 20033) X(cls, OnTextctrlC68Updated, 20036)                           \
    X(cls, OnTextctrlC6CUpdated, 20039) X(cls, OnTextctrlC70Updated, 20042)                           \
    X(cls, OnTextctrlC74Updated, 20045) X(cls, OnTextctrlC78Updated, 20048)                           \
    X(cls, OnTextctrlC7CUpdated, 20051) X(cls, OnTextctrlC80Updated, 20054)                           \
    X(cls, OnTextctrlC84Updated, 20057) X(cls, OnTextctrlC88Updated, 22005)                           \
    X(cls, OnTextctrlDF4Updated, 22008) X(cls, OnTextctrlFB0Updated, 22011)

// "NT Misc": the non-transparent bridge's translation BARs, interrupt set, clear and mask
// registers, scratchpads, fail-over register and EEPROM scratchpad.
class wxPanelMiscGS95NT1 : public wxScrolledWindow {
    Q64_REGISTER_PAGE(wxPanelMiscGS95NT1, 23006)
    void ShowRegisters(unsigned char* cfg);
    // OnTextctrlFB0Updated is declared here with id 22011 and in wxPanelMiscGS95 with id 25024:
    // offset 0xFB0 has a box on both pages, and each class handles the edits of its own box.
    Q64_MISC_GS95NT1_HANDLERS(Q64_DECLARE_PAGE_HANDLER, wxPanelMiscGS95NT1)
};

// The 24 entries name each dword from 0xD94 through 0xDF0 in turn ((0xDF0 - 0xD94) / 4 + 1 = 24);
// the next dword, 0xDF4, is edited on the "NT Misc" page. The ids reuse the runs of the other
// lists: 22001, 22002, 20009 to 20057 by 3, then 22005 to 22017.
#define Q64_MISC_GS95NT2_HANDLERS(X, cls)                                                             \
    X(cls, OnTextctrlD94Updated, 22001) X(cls, OnTextctrlD98Updated, 22002)                           \
    X(cls, OnTextctrlD9CUpdated, 20009) X(cls, OnTextctrlDA0Updated, 20012)                           \
    X(cls, OnTextctrlDA4Updated, 20015) X(cls, OnTextctrlDA8Updated, 20018)                           \
    X(cls, OnTextctrlDACUpdated, 20021) X(cls, OnTextctrlDB0Updated, 20024)                           \
    X(cls, OnTextctrlDB4Updated, 20027) X(cls, OnTextctrlDB8Updated, 20030)                           \
    X(cls, OnTextctrlDBCUpdated, 20033) X(cls, OnTextctrlDC0Updated, 20036)                           \
    X(cls, OnTextctrlDC4Updated, 20039) X(cls, OnTextctrlDC8Updated, 20042)                           \
    X(cls, OnTextctrlDCCUpdated, 20045) X(cls, OnTextctrlDD0Updated, 20048)                           \
    X(cls, OnTextctrlDD4Updated, 20051) X(cls, OnTextctrlDD8Updated, 20054)                           \
    X(cls, OnTextctrlDDCUpdated, 20057) X(cls, OnTextctrlDE0Updated, 22005)                           \
    X(cls, OnTextctrlDE4Updated, 22008) X(cls, OnTextctrlDE8Updated, 22011)                           \
    X(cls, OnTextctrlDECUpdated, 22014) X(cls, OnTextctrlDF0Updated, 22017)

// "LTT Entry": the lookup translation tables, one row per dword (a pair of Link IF entries is
// one dword and is always written whole).
class wxPanelMiscGS95NT2 : public wxScrolledWindow {
    Q64_REGISTER_PAGE(wxPanelMiscGS95NT2, 23006)
    void ShowRegisters(unsigned char* cfg);
    // Declares one handler per LTT dword, so both Link IF entries of a pair go through the single
    // handler of their dword.
    Q64_MISC_GS95NT2_HANDLERS(Q64_DECLARE_PAGE_HANDLER, wxPanelMiscGS95NT2)
};
