// The extended-capability pages over real controls: the AER, virtual-channel and further
// capabilities pages; what they show for the capabilities an image holds, where each edit
// lands, and the extended walk on malformed lists.
#include <gtest/gtest.h>

#include "pages/capability/capability_pages.h"
#include "pagekit/capwalk.h"
#include "regpage_support.h"

using namespace regtest;

namespace {

struct Shown {
    int id;
    const char* offset;  // "(000)": reset, with the reset text, and disabled
    const char* value;
};

// Checks each case's offset label and value text, then ties the label to the row's state: a row
// labelled (000) must be disabled and any other label enabled, so a reset group can never be left
// open to typing.
void CheckRows(wxWindow* page, regpage::RegisterRows& rows, std::initializer_list<Shown> cases) {
    for (const Shown& c : cases) {
        SCOPED_TRACE(testing::Message() << "value id " << c.id);
        EXPECT_EQ(OffsetText(rows, c.id), c.offset);
        EXPECT_EQ(ValueText(page, c.id), c.value);
        if (std::string(c.offset) == "(000)")
            EXPECT_TRUE(RowDisabled(rows, c.id));
        else
            EXPECT_TRUE(RowEnabled(rows, c.id));
    }
}

// An extended capability header: id, version 1, next offset.
void Header(Image& image, int at, uint16_t id, int next) { image.Put32(at, uint32_t(id) | 1u << 16 | uint32_t(next) << 20); }

// A PCI Express capability at 0x70 of the given device/port type.
void Express(Image& image, int type) {
    // 0x34 is the header's capabilities pointer; pointing it at 0x70 makes the PCI Express
    // capability the first and, with next pointer 0, the only one in the list.
    image[0x34] = 0x70;
    // Capability id 0x10, next pointer 0, then the capabilities register's low byte: device/port
    // type in the high nibble, version 2 in the low one, so type 7 gives 0x72.
    image.Put(0x70, {0x10, 0x00, static_cast<unsigned char>(type << 4 | 2), 0x00});
}

// A dword box typed with "ABCD" expects {0xCD, 0xAB, 0, 0}: the value is stored little-endian and
// zero-filled to the register's width.
struct Edit {
    int id;
    const char* text;
    int offset;
    std::vector<int> bytes;  // stored from `offset`; also the recorded register's width
};

// For each edit, checks the bytes from the offset, that no byte outside the edit changed, and that
// the one register recorded is the edited one at its width.
void CheckEdits(wxWindow* page, Image& image, std::initializer_list<Edit> edits) {
    for (const Edit& e : edits) {
        SCOPED_TRACE(testing::Message() << "box " << e.id << " <- \"" << e.text << '"');
        // Clearing the width record before each edit keeps Recorded() from still naming a register
        // that an earlier edit in the list touched.
        std::memset(g_ucModifiedWidth, 0, sizeof g_ucModifiedWidth);
        std::vector<unsigned char> before = image.Bytes();
        Type(page, e.id, e.text);
        std::vector<int> expected;
        for (size_t i = 0; i < e.bytes.size(); ++i) {
            EXPECT_EQ(image[e.offset + i], e.bytes[i]);
            // Only offsets whose byte really differs from the snapshot are expected, so storing a
            // value already present expects no change at that byte while the record still names
            // the register.
            if (before[e.offset + i] != e.bytes[i]) expected.push_back(e.offset + int(i));
        }
        EXPECT_EQ(Changed(before, image.Bytes()), expected);
        EXPECT_EQ(Recorded(), Register(e.offset, int(e.bytes.size())));
    }
}

}  // namespace

TEST(AerPage, SecondaryRowsBelongOnlyToBridges) {
    // Secondary rows follow the device/port type: 7 and 8 are the two bridge types, 4, 5 and 6 are
    // ports.
    struct Case {
        const char* what;
        int type;  // device/port type of the PCI Express capability; -1: none
        int byte2;  // image byte 2 (the device id's low byte)
        bool bridge;
    } cases[] = {
        {"upstream switch port", 5, 0x00, false}, {"downstream switch port", 6, 0x00, false},
        {"root port", 4, 0x00, false},            {"PCI Express to PCI bridge", 7, 0x00, true},
        {"PCI to PCI Express bridge", 8, 0x00, true},
        {"no PCI Express capability, device id 0x..70", -1, 0x70, false},
        {"no PCI Express capability, device id 0x..80", -1, 0x80, false},
    };
    Host<wxPanelPciExpressExtendedCapabilities1> host;
    regpage::RegisterRows& rows = host.page->Rows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image image(0x1000);
        // 0x70 and 0x80 are what the type byte would hold for types 7 and 8 (type << 4); with no
        // capability the pointer at 0x34 is 0, and a capability read at offset 0 would find its
        // type byte at offset 2, so these cases show that the device id is never taken for a
        // bridge type.
        image[2] = static_cast<unsigned char>(c.byte2);
        if (c.type >= 0) Express(image, c.type);
        Header(image, 0x100, 0x0001, 0x148);
        // The last dword (i = 18) lands on 0x148 as 0xA0000012, whose id 0x0012 is not AER, so the
        // capability at 0x100 stays the one shown.
        for (int i = 1; i <= 18; ++i) image.Put32(0x100 + 4 * i, 0xA0000000u + i);
        host.page->ShowRegisters(image.data());
        // The header log's first and last boxes, 12024 and 12027, both carry the log's start label
        // (11C) while their values come from 0x11C and 0x128 (i = 7 and 10); the secondary log at
        // 13C does the same with 0x13C and 0x148.
        CheckRows(host.page, rows,
                  {{12003, "(100)", "0148"}, {12006, "(104)", "A0000001"}, {12009, "(108)", "A0000002"},
                   {12012, "(10C)", "A0000003"}, {12015, "(110)", "A0000004"}, {12018, "(114)", "A0000005"},
                   {12021, "(118)", "A0000006"}, {12024, "(11C)", "A0000007"}, {12027, "(11C)", "A000000A"}});
        if (c.bridge)
            CheckRows(host.page, rows,
                      {{12061, "(12C)", "A000000B"}, {12064, "(130)", "A000000C"}, {12067, "(134)", "A000000D"},
                       {12030, "(138)", "A000000E"}, {12034, "(13C)", "A000000F"}, {12037, "(13C)", "A0000012"}});
        else
            CheckRows(host.page, rows,
                      {{12061, "(000)", "00000000"}, {12064, "(000)", "00000000"}, {12067, "(000)", "00000000"},
                       {12030, "(000)", "00000000"}, {12034, "(000)", "00000000"}, {12037, "(000)", "00000000"}});
        // Showing registers alone must leave the modification record empty.
        EXPECT_TRUE(Recorded().empty());
    }
}

TEST(AerPage, ShowsTheLastCapabilityAndStoresDwordsThere) {
    Image image(0x1000);
    // Type 7, a PCI Express to PCI bridge, so the secondary rows are present.
    Express(image, 7);
    Header(image, 0x100, 0x0001, 0x148);
    Header(image, 0x148, 0x0001, 0x000);
    image.Put32(0x150, 0xFFFFFFFF);
    Host<wxPanelPciExpressExtendedCapabilities1> host;
    host.page->ShowRegisters(image.data());
    // Both headers carry the AER id and the walk reaches 0x148 last; every offset counts from
    // there, so 12067 sits at 0x148 + 0x34 = 0x17C where it sat at 0x134 for a capability at
    // 0x100.
    CheckRows(host.page, host.page->Rows(),
              {{12003, "(148)", "0000"}, {12006, "(14C)", "00000000"}, {12009, "(150)", "FFFFFFFF"},
               {12024, "(164)", "00000000"}, {12061, "(174)", "00000000"}, {12030, "(180)", "00000000"},
               {12034, "(184)", "00000000"}});
    // "1F" over 0xFFFFFFFF at 0x150 gives 1F 00 00 00: the whole dword is stored, and an empty box
    // stores zero.
    CheckEdits(host.page, image,
               {{12009, "1F", 0x150, {0x1F, 0, 0, 0}},
                {12009, "", 0x150, {0, 0, 0, 0}},
                {12006, "00100000", 0x14C, {0, 0, 0x10, 0}},
                {12021, "A0", 0x160, {0xA0, 0, 0, 0}},
                {12067, "12345678", 0x17C, {0x78, 0x56, 0x34, 0x12}},
                {12030, "3", 0x180, {0x03, 0, 0, 0}}});
}

TEST(VcPage, OptionalGroupsFollowTheCapabilityRegisters) {
    Host<wxPanelPciExpressExtendedCapabilities2> host;
    regpage::RegisterRows& rows = host.page->Rows();

    Image image(0x1000);
    Header(image, 0x100, 0x000B, 0x140);  // vendor specific: passed over
    Header(image, 0x140, 0x0002, 0x000);
    image.Put16(0x14C, 0x0001);
    image.Put16(0x14E, 0x0001);
    host.page->ShowRegisters(image.data());
    // With the extended VC count 0 and both table offsets 0, the VC1 resource rows and both
    // arbitration tables are reset; 13024 is VC0's status at 0x140 + 0x1A.
    CheckRows(host.page, rows,
              {{13003, "(140)", "0000"}, {13006, "(144)", "00000000"}, {13009, "(148)", "00000000"},
               {13012, "(14C)", "0001"}, {13015, "(14E)", "0001"}, {13018, "(150)", "00000000"},
               {13021, "(154)", "00000000"}, {13024, "(15A)", "0000"},
               {13027, "(000)", "00000000"}, {13030, "(000)", "00000000"}, {13033, "(000)", "0000"},
               {13036, "(000)", "00000000"}, {13049, "(000)", "00000000"}, {13059, "(000)", "00000000"}});

    // One extended VC and every table: the VC1 table lies right after the table of VC0 and is
    // shown, labelled and stored there.
    image[0x144] = 0x01;
    // The top byte is the VC arbitration table offset in 16-byte units: 0x140 + 3 × 16 = 0x170,
    // row 13036.
    image.Put32(0x148, 0x03000000);
    // VC0's resource capability: its port arbitration table at 0x140 + 4 × 16 = 0x180, row 13049.
    image.Put32(0x150, 0x04000000);
    // VC1's resource capability at 0x15C exists because 0x144 now gives one extended VC; its table
    // at 0x140 + 6 × 16 = 0x1A0 is 0x20 bytes past VC0's.
    image.Put32(0x15C, 0x06000000);
    for (int i = 0; i < 8; ++i) image.Put32(0x1A0 + 4 * i, 0xC0000000u + i);
    // 0x1C0 is the first dword past the VC1 table's eight entries (0x1A0 to 0x1BC), and no edit
    // may reach it.
    image.Put32(0x1C0, 0xDDDDDDDD);
    host.page->ShowRegisters(image.data());
    CheckRows(host.page, rows,
              {{13027, "(15C)", "06000000"}, {13030, "(160)", "00000000"}, {13033, "(166)", "0000"},
               {13036, "(170)", "00000000"}, {13049, "(180)", "00000000"}, {13059, "(1A0)", "C0000000"},
               {13066, "(1A0)", "C0000007"}});
    // 13054 at 0x194 falls in VC0's table (0x180 + 0x14), 13061 at 0x1A8 in VC1's (0x1A0 + 8);
    // 13066, the table's last box, stores at 0x1BC although labelled (1A0).
    CheckEdits(host.page, image,
               {{13012, "1", 0x14C, {0x01, 0x00}},
                {13021, "800000FF", 0x154, {0xFF, 0, 0, 0x80}},
                {13030, "1", 0x160, {0x01, 0, 0, 0}},
                {13037, "1F", 0x174, {0x1F, 0, 0, 0}},
                {13054, "FF", 0x194, {0xFF, 0, 0, 0}},
                {13061, "ABCD", 0x1A8, {0xCD, 0xAB, 0, 0}},
                {13066, "", 0x1BC, {0, 0, 0, 0}}});
    EXPECT_EQ(image[0x14E], 0x01);  // Port VC Status beside the edited control
    EXPECT_EQ(image[0x1C0], 0xDD);
}

TEST(VcPage, OnlyTheLastCapabilityIsShown) {
    Image image(0x1000);
    Header(image, 0x100, 0x0002, 0x200);
    image[0x104] = 0x01;
    image.Put32(0x108, 0x03000000);
    image.Put32(0x110, 0x04000000);
    image.Put32(0x11C, 0x06000000);
    // The first capability has an extended VC and all three table offsets, the second none; the
    // page takes the second and resets every optional group instead of keeping the first's tables.
    Header(image, 0x200, 0x0002, 0x000);
    Host<wxPanelPciExpressExtendedCapabilities2> host;
    host.page->ShowRegisters(image.data());
    CheckRows(host.page, host.page->Rows(),
              {{13003, "(200)", "0000"}, {13012, "(20C)", "0000"}, {13027, "(000)", "00000000"},
               {13030, "(000)", "00000000"}, {13036, "(000)", "00000000"}, {13049, "(000)", "00000000"},
               {13059, "(000)", "00000000"}});
}

TEST(ExtendedPage, ShowsEachGroupWhereTheListHasIt) {
    Image image(0x1000);
    // Chained 0x100 → 0x10C → 0x118: serial number (0x0003), ACS (0x000D) and LTR (0x0018); the
    // power budget, multicast and L1 substates groups stay reset.
    Header(image, 0x100, 0x0003, 0x10C);
    image.Put32(0x104, 0x89ABCDEF);
    image.Put32(0x108, 0x01234567);
    Header(image, 0x10C, 0x000D, 0x118);
    image.Put32(0x110, 0x0000FF3F);  // ACS Capability with egress control, ACS Control 0
    // The egress control vector starts at 0x114; only its first byte, 0x5A, is shown.
    image.Put32(0x114, 0xFFFFFF5A);
    Header(image, 0x118, 0x0018, 0x000);
    image.Put16(0x11C, 0x0801);
    image.Put16(0x11E, 0x0802);
    Host<wxPanelPciExpressExtendedCapabilities3> host;
    regpage::RegisterRows& rows = host.page->Rows();
    host.page->ShowRegisters(image.data());
    CheckRows(host.page, rows,
              {{12070, "(100)", "010C"}, {12073, "(104)", "89ABCDEF"}, {12076, "(108)", "01234567"},
               {15002, "(10C)", "0118"}, {15005, "(110)", "0000FF3F"}, {15008, "(114)", "5A"},
               {17002, "(118)", "0000"}, {17005, "(11C)", "0801"}, {17008, "(11E)", "0802"},
               {14003, "(000)", "0000"}, {14006, "(000)", "00"}, {14012, "(000)", "00"},
               {16002, "(000)", "0000"}, {16008, "(000)", "0000"}, {16023, "(000)", "00000000"},
               {18002, "(000)", "0000"}, {18015, "(000)", "00000000"}});
    // The serial number is read-only.
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(host.page->FindWindow(12073)), nullptr);
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(host.page->FindWindow(12076)), nullptr);

    CheckEdits(host.page, image,
               {{17005, "1003", 0x11C, {0x03, 0x10}},
                {17008, "2", 0x11E, {0x02, 0x00}},
                {15005, "0005FF3F", 0x110, {0x3F, 0xFF, 0x05, 0x00}},
                // the box shows the vector's first byte, and an edit stores that byte alone
                {15008, "A5", 0x114, {0xA5}}});
    // 0x115, the vector's next byte, keeps 0xFF after the one-byte edit at 0x114.
    EXPECT_EQ(image[0x115], 0xFF);

    // Without the egress control bit the capability has no vector there.
    image.Put32(0x110, 0x0000001F);
    host.page->ShowRegisters(image.data());
    CheckRows(host.page, rows, {{15005, "(110)", "0000001F"}, {15008, "(000)", "00"}});
}

TEST(ExtendedPage, WritableRegistersStoreAtTheirWidthsAndAbsentGroupsReset) {
    Image image(0x1000);
    // Multicast (0x0012) at 0x100, power budgeting (0x0004) at 0x148 and L1 PM substates (0x001E)
    // at 0x158.
    Header(image, 0x100, 0x0012, 0x148);
    image.Put32(0x104, 0x0000803F);
    Header(image, 0x148, 0x0004, 0x158);
    // Data select is one byte at 0x14C; the 0xFF bytes above it show that the box reads and stores
    // that byte alone.
    image.Put32(0x14C, 0xFFFFFF07);
    image.Put32(0x150, 0x12345678);
    image.Put32(0x154, 0xFFFFFF01);
    Header(image, 0x158, 0x001E, 0x000);
    Host<wxPanelPciExpressExtendedCapabilities3> host;
    regpage::RegisterRows& rows = host.page->Rows();
    host.page->ShowRegisters(image.data());
    CheckRows(host.page, rows,
              {{16002, "(100)", "0148"}, {16005, "(104)", "803F"}, {16008, "(106)", "0000"},
               {16011, "(108)", "00000000"}, {16023, "(120)", "00000000"},
               {14006, "(14C)", "07"}, {14009, "(150)", "12345678"}, {14012, "(154)", "01"},
               {18013, "(15C)", "00000000"}, {18015, "(164)", "00000000"}});
    // Each edit's byte count is the register's width: 14006 stores one byte, 16008 a word at
    // 0x106, the rest dwords; 18014 and 18015 land at 0x158 + 8 and + 0xC.
    CheckEdits(host.page, image,
               {{14006, "3", 0x14C, {0x03}},
                {16008, "8001", 0x106, {0x01, 0x80}},
                {16011, "F0000001", 0x108, {0x01, 0, 0, 0xF0}},
                {16014, "1", 0x10C, {0x01, 0, 0, 0}},
                {16017, "FFFF", 0x110, {0xFF, 0xFF, 0, 0}},
                {16020, "2", 0x118, {0x02, 0, 0, 0}},
                {16023, "4", 0x120, {0x04, 0, 0, 0}},
                {18014, "0000000F", 0x160, {0x0F, 0, 0, 0}},
                {18015, "28", 0x164, {0x28, 0, 0, 0}}});
    EXPECT_EQ(image[0x14D], 0xFF);

    // The next function lacks the multicast and power budget capabilities: their groups are
    // reset and disabled, and typing there lands nowhere.
    Image next(0x1000);
    Header(next, 0x100, 0x001E, 0x000);
    host.page->ShowRegisters(next.data());
    // Only L1 PM substates remains, now at 0x100, so 18014 moves to 0x100 + 8 = 0x108.
    CheckRows(host.page, rows,
              {{16002, "(000)", "0000"}, {16005, "(000)", "0000"}, {16008, "(000)", "0000"},
               {16011, "(000)", "00000000"}, {16023, "(000)", "00000000"}, {14006, "(000)", "00"},
               {14009, "(000)", "00000000"}, {14012, "(000)", "00"}, {18014, "(108)", "00000000"}});
    std::memset(g_ucModifiedWidth, 0, sizeof g_ucModifiedWidth);
    std::vector<unsigned char> before = next.Bytes();
    Type(host.page, 16011, "FFFFFFFF");
    Type(host.page, 14006, "FF");
    EXPECT_EQ(next.Bytes(), before);
    EXPECT_TRUE(Recorded().empty());
}

TEST(ExtendedWalk, EndsOnLoopsAndAtTheImageEnd) {
    struct Case {
        const char* what;
        int size;
        std::vector<std::pair<int, uint32_t>> headers;  // (offset, header dword)
        // 960 is the count of dwords from 0x100 to 0x1000, (0x1000 − 0x100) / 4, where both loops
        // end; the loop of two alternates, so its 960th visit is 0x200.
        size_t visits;
        unsigned last;
    } cases[] = {
        {"self loop", 0x1000, {{0x100, 0x10010001}}, 960, 0x100},
        {"loop of two", 0x1000, {{0x100, 0x20010001}, {0x200, 0x10010002}}, 960, 0x200},
        {"next offset 0xFFC", 0x1000, {{0x100, 0xFFC10001}, {0xFFC, 0x00010002}}, 2, 0xFFC},
        {"next offset 0xFFE", 0x1000, {{0x100, 0xFFE10001}}, 1, 0x100},
        {"all ones", 0x1000, {{0x100, 0xFFFFFFFF}}, 1, 0x100},
        {"1024-byte image", 0x400, {{0x100, 0x3FC10001}, {0x3FC, 0x40010002}}, 2, 0x3FC},
        {"256-byte image", 0x100, {}, 0, 0},
    };
    // 0xFFE and all ones (next 0xFFF) point past the last whole dword, and 0x3FC's next of 0x400
    // equals the 1024-byte image's size, so each walk stops there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image image(c.size);
        for (auto [offset, dword] : c.headers) image.Put32(offset, dword);
        std::vector<unsigned> visits;
        WalkExtendedCapabilities(image.data(), image.size(), [&](unsigned offset, uint16_t) {
            // Every visited header must lie wholly inside the image: 0xFFC passes since 0xFFC + 4
            // = 0x1000.
            EXPECT_LE(offset + 4, unsigned(c.size));
            visits.push_back(offset);
        });
        EXPECT_EQ(visits.size(), c.visits);
        if (!visits.empty()) {
            EXPECT_EQ(visits.back(), c.last);
        }
    }
}

TEST(ExtendedWalk, PagesShowNothingOutsideTheImage) {
    Host<wxPanelPciExpressExtendedCapabilities1> aer;
    Host<wxPanelPciExpressExtendedCapabilities2> vc;
    Host<wxPanelPciExpressExtendedCapabilities3> ext;

    // Extended space that cannot be reached reads all ones: every page stays reset.
    {
        Image image(0x1000);
        // The header at 0x100 now reads 0xFFFFFFFF, and no page may take it as a capability.
        std::memset(image.data() + 0x100, 0xFF, 0xF00);
        aer.page->ShowRegisters(image.data());
        vc.page->ShowRegisters(image.data());
        ext.page->ShowRegisters(image.data());
        for (regpage::RegisterRows* rows : {&aer.page->Rows(), &vc.page->Rows(), &ext.page->Rows()})
            for (int r = 0; r < rows->RowCount(); ++r) EXPECT_EQ(rows->Offset(r), -1) << rows->Entry(r).name;
    }
    // A capability near the end of a 1024-byte image shows only the registers that exist.
    {
        Image image(0x400);
        Express(image, 7);
        // The walk goes 0x100 → 0x3F0; 12015 at 0x3F0 + 0x10 = 0x400 and every row past it lie
        // outside the image and are reset.
        Header(image, 0x100, 0x0001, 0x3F0);
        Header(image, 0x3F0, 0x0001, 0x000);
        aer.page->ShowRegisters(image.data());
        CheckRows(aer.page, aer.page->Rows(),
                  {{12003, "(3F0)", "0000"}, {12006, "(3F4)", "00000000"}, {12012, "(3FC)", "00000000"},
                   {12015, "(000)", "00000000"}, {12024, "(000)", "00000000"}, {12061, "(000)", "00000000"}});
        std::vector<unsigned char> before = image.Bytes();
        // Typing into the reset 12015 leaves both the image and the record unchanged.
        Type(aer.page, 12015, "FFFFFFFF");
        EXPECT_EQ(image.Bytes(), before);
        EXPECT_TRUE(Recorded().empty());

        Header(image, 0x100, 0x0002, 0x3E0);
        Header(image, 0x3E0, 0x0002, 0x000);
        image[0x3E4] = 0x01;
        // The VC capability at 0x3E0 claims one extended VC: its resource capability at 0x3FC
        // fits, its control at 0x400 does not, and the arbitration table at 0x3E0 + 3 × 16 = 0x410
        // lies outside.
        image.Put32(0x3E8, 0x03000000);
        vc.page->ShowRegisters(image.data());
        CheckRows(vc.page, vc.page->Rows(),
                  {{13003, "(3E0)", "0000"}, {13024, "(3FA)", "0000"}, {13027, "(3FC)", "00000000"},
                   {13030, "(000)", "00000000"}, {13036, "(000)", "00000000"}});

        // The multicast header overwrites 0x3E8; 16017 at 0x3E8 + 0x10 = 0x3F8 is the last row
        // that fits, since 16020 would start at 0x400.
        Header(image, 0x100, 0x0003, 0x3E8);
        Header(image, 0x3E8, 0x0012, 0x000);
        ext.page->ShowRegisters(image.data());
        CheckRows(ext.page, ext.page->Rows(),
                  {{12070, "(100)", "03E8"}, {16002, "(3E8)", "0000"}, {16017, "(3F8)", "00000000"},
                   {16020, "(000)", "00000000"}, {16023, "(000)", "00000000"}});
    }
    // A 256-byte image has no extended space.
    {
        // A 0x100-byte image ends where extended space begins, so even a bridge-type capability
        // leaves the AER page's first row at -1.
        Image image(0x100);
        Express(image, 7);
        aer.page->ShowRegisters(image.data());
        EXPECT_EQ(aer.page->Rows().Offset(0), -1);
    }
}
