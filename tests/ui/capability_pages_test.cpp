// The PCI capability list page and the PCI Express capability page over real controls: what
// each row shows for the capabilities an image holds, where each edit lands, and what is left
// of the previous function.
#include <gtest/gtest.h>

#include "pages/capability/capability_pages.h"
#include "platform/platform.h"
#include "regpage_support.h"

using namespace regtest;

namespace {

struct Shown {
    int id;
    const char* offset;  // the offset label; "(000)" with the reset text and disabled
    const char* value;
};

// Checks rows by value id: the shown ones enabled, the "(000)" ones disabled.
void CheckRows(wxWindow* page, regpage::RegisterRows& rows, std::initializer_list<Shown> cases) {
    // Each case is checked under its own trace. The label text alone decides which enablement is
    // expected: "(000)" means the row must be disabled, and any other label means it must be
    // enabled.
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

// Collects the debugger lines while it lives.
struct DebugLines {
    // Installs a hook that appends every debugger line to this object. The lines caught are
    // therefore those emitted between construction and destruction.
    DebugLines() {
        platform::SetDebugHook([this](const char* line) { lines.emplace_back(line); });
    }
    // Clears the hook, so that no line arrives after this object is gone.
    ~DebugLines() { platform::SetDebugHook(nullptr); }
    std::vector<std::string> lines;
};

}  // namespace

// Here the list runs from 0x34 through 0x40, 0x50, 0x60, 0x70, 0x78, 0x80 and 0x90, then ends at a
// zero next pointer. Each expected row's offset follows where the list put its capability, not a
// fixed place.
TEST(PciCapabilitiesPage, ShowsEachKnownCapabilityWhereTheListHasIt) {
    Image image(0x100);
    image[0x34] = 0x40;
    // Power management sits at 0x40, so its rows read from 0x40. Bytes 0x03, 0xC8 at 0x42 show as
    // the little-endian word "C803". The row at (040) shows "0050", the next pointer.
    image.Put(0x40, {0x01, 0x50, 0x03, 0xC8, 0x08, 0x00, 0x00, 0x00});
    // The list passes through this capability, but none of the rows checked here lie at 0x50.
    image.Put(0x50, {0x10, 0x60});
    // Bytes 0x4D 0x3C 0x2B 0x1A at 0x64 read back as the little-endian dword "1A2B3C4D".
    image.Put(0x60, {0x03, 0x70, 0x21, 0x83, 0x4D, 0x3C, 0x2B, 0x1A});  // VPD
    image.Put(0x70, {0x04, 0x78, 0x05, 0x1F});                          // slot identification
    image.Put(0x78, {0x09, 0x80, 0x18});                                // vendor specific
    // Both vendor-specific entries are visited, and rows 10183 and 10186 show the later one at
    // 0x80. Row 10186 shows "000C" because the byte at 0x82 is 0x0C and the byte at 0x83 is zero.
    image.Put(0x80, {0x09, 0x90, 0x0C});                                // a second one
    // Bytes 0xB5 0x10 and 0x34 0x12 show as "10B5" at (094) and "1234" at (096).
    image.Put(0x90, {0x0D, 0x00, 0x00, 0x00, 0xB5, 0x10, 0x34, 0x12});  // bridge subsystem ids
    Host<wxPanelPciCapabilities> host;
    host.page->ShowRegisters(image.data());
    CheckRows(host.page, host.page->Rows(),
              {{10103, "(040)", "0050"}, {10106, "(042)", "C803"}, {10109, "(044)", "0008"}, {10112, "(046)", "00"},
               {10115, "(047)", "00"},   {10118, "(060)", "0070"}, {10121, "(062)", "8321"},
               {10124, "(064)", "1A2B3C4D"}, {10127, "(070)", "0078"}, {10130, "(072)", "05"},
               {10133, "(073)", "1F"},   {10183, "(080)", "0090"}, {10186, "(082)", "000C"},
               {10201, "(090)", "0000"}, {10203, "(094)", "10B5"}, {10205, "(096)", "1234"},
               // absent capabilities stay reset
               {10137, "(000)", "0000"}, {10143, "(000)", "00000000"}, {10159, "(000)", "0000"},
               {10165, "(000)", "00"},   {10168, "(000)", "0000"}, {10180, "(000)", "00000000"}});
    EXPECT_EQ(host.page->FindWindow(10162)->GetToolTipText(), "test");
    // Showing an image records no register.
    EXPECT_TRUE(Recorded().empty());
}

// Control bit 0x80 moves Message Data from 0x58 to 0x5C, as the 64-bit and 32-bit case names pair
// them. Control bit 0x100 brings up the mask rows, but only when the first dword is 0x860610B5.
// With 32-bit masking the mask row starts at 0x5C, so it shows "00004022".
TEST(PciCapabilitiesPage, MsiRowsFollowTheCapabilitysOwnLayout) {
    struct Case {
        const char* what;
        uint32_t dword0;
        uint16_t control;
        std::initializer_list<Shown> rows;
    };
    const Case cases[] = {
        {"64-bit", 0x12345678, 0x0080,
         {{10140, "(052)", "0080"}, {10143, "(054)", "FEE00000"}, {10146, "(058)", "00000001"},
          {10149, "(05C)", "4022"}, {10152, "(000)", "00000000"}, {10155, "(000)", "00000000"}}},
        {"32-bit", 0x12345678, 0x0000,
         {{10143, "(054)", "FEE00000"}, {10146, "(000)", "00000000"}, {10149, "(058)", "0001"},
          {10152, "(000)", "00000000"}}},
        {"64-bit masking, the function that shows masks", 0x860610B5, 0x0180,
         {{10146, "(058)", "00000001"}, {10149, "(05C)", "4022"}, {10152, "(060)", "00000003"},
          {10155, "(064)", "00000002"}}},
        {"32-bit masking, the function that shows masks", 0x860610B5, 0x0100,
         {{10146, "(000)", "00000000"}, {10149, "(058)", "0001"}, {10152, "(05C)", "00004022"},
          {10155, "(060)", "00000003"}}},
        {"no masking, the function that shows masks", 0x860610B5, 0x0080,
         {{10149, "(05C)", "4022"}, {10152, "(000)", "00000000"}, {10155, "(000)", "00000000"}}},
        {"64-bit masking, another function", 0x12345678, 0x0180,
         {{10149, "(05C)", "4022"}, {10152, "(000)", "00000000"}}},
    };
    Host<wxPanelPciCapabilities> host;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image image(0x100);
        // The first dword of the image selects which function's layout is used. That is why the
        // same control word gives different rows in the last two cases.
        image.Put32(0, c.dword0);
        image[0x34] = 0x50;
        image.Put(0x50, {0x05, 0x00});
        image.Put16(0x52, c.control);
        image.Put32(0x54, 0xFEE00000);
        image.Put32(0x58, 0x00000001);
        image.Put32(0x5C, 0x00004022);
        image.Put32(0x60, 0x00000003);
        image.Put32(0x64, 0x00000002);
        host.page->ShowRegisters(image.data());
        CheckRows(host.page, host.page->Rows(), c.rows);

        // The data box stores at the place it shows, with the width of Message Data.
        Type(host.page, 10149, "ABCD");
        // The data row sits at 0x5C when control bit 0x80 is set and at 0x58 otherwise. "ABCD"
        // lands little-endian, 0xCD then 0xAB, and exactly two bytes are recorded.
        int at = (c.control & 0x80) ? 0x5C : 0x58;
        EXPECT_EQ(image[at], 0xCD);
        EXPECT_EQ(image[at + 1], 0xAB);
        EXPECT_EQ(Recorded(), Register(at, 2));
    }
}

// Header type values 0x01 and 0x81 both give the bridge names and the two extra dword rows. 0x80
// does not, because bit 0x80 is masked off before the comparison with 1.
TEST(PciCapabilitiesPage, PciXRowsFollowTheHeaderType) {
    Host<wxPanelPciCapabilities> host;
    regpage::RegisterRows& rows = host.page->Rows();
    for (int headerType : {0x01, 0x80, 0x81}) {
        SCOPED_TRACE(headerType);
        Image image(0x100);
        image[0x0E] = static_cast<unsigned char>(headerType);
        image[0x34] = 0x60;
        image.Put(0x60, {0x07, 0x00, 0x03, 0x00});
        image.Put32(0x64, 0x00010203);
        image.Put32(0x68, 0xAAAA0001);
        image.Put32(0x6C, 0xBBBB0002);
        host.page->ShowRegisters(image.data());
        bool bridge = (headerType & 0x7F) == 1;
        EXPECT_EQ(rows.NameLabel(RowOf(rows, 10171))->GetLabel(), bridge ? "PCI-X Secondary Status" : "PCI-X Command");
        EXPECT_EQ(rows.NameLabel(RowOf(rows, 10174))->GetLabel(), bridge ? "PCI-X Bridge Status" : "PCI-X Status");
        if (bridge)
            CheckRows(host.page, rows,
                      {{10168, "(060)", "0000"}, {10171, "(062)", "0003"}, {10174, "(064)", "00010203"},
                       {10177, "(068)", "AAAA0001"}, {10180, "(06C)", "BBBB0002"}});
        else
            CheckRows(host.page, rows,
                      {{10168, "(060)", "0000"}, {10171, "(062)", "0003"}, {10174, "(064)", "00010203"},
                       {10177, "(000)", "00000000"}, {10180, "(000)", "00000000"}});
    }
}

// The list runs 0x80, 0x70, 0x40, 0x60, so rows follow the list rather than ascending offsets.
// Power management at 0x70 puts its control row at (074), and the row two bytes on at (077).
TEST(PciCapabilitiesPage, EditsLandAtTheShownRegister) {
    Image image(0x100);
    image[0x34] = 0x80;
    image.Put(0x80, {0x04, 0x70, 0x00, 0x00});
    image.Put(0x70, {0x01, 0x40, 0x22, 0x00, 0x00, 0x00});
    image.Put(0x40, {0x05, 0x60, 0x80, 0x00});
    image.Put32(0x44, 0xFEE0000C);
    image.Put(0x60, {0x06, 0x00, 0x00, 0x00, 0x00});
    Host<wxPanelPciCapabilities> host;
    host.page->ShowRegisters(image.data());
    regpage::RegisterRows& rows = host.page->Rows();
    EXPECT_EQ(OffsetText(rows, 10109), "(074)");
    EXPECT_EQ(OffsetText(rows, 10115), "(077)");

    // Each case gives the typed text, the register offset, and the bytes expected there in
    // little-endian order. For example, "8103" at 0x74 lands as 0x03 then 0x81, and empty text
    // stores four zero bytes at 0x44.
    struct Case {
        int id;
        const char* text;
        int offset;
        std::vector<int> bytes;
    } cases[] = {
        {10109, "8103", 0x74, {0x03, 0x81}},           // Power Mng Control/Status
        {10133, "1F", 0x83, {0x1F}},                   // Chassis Number
        {10143, "", 0x44, {0, 0, 0, 0}},               // Message Address, emptied
        {10140, "0081", 0x42, {0x81, 0x00}},           // Message Control
        {10162, "00C2", 0x62, {0xC2, 0x00}},           // Hot swap control & status
        {10165, "3", 0x64, {0x03}},                    // Hot swap switch
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The width table is zeroed before each edit, so the record checked below can only come
        // from this edit.
        std::memset(g_ucModifiedWidth, 0, sizeof g_ucModifiedWidth);
        std::vector<unsigned char> before = image.Bytes();
        Type(host.page, c.id, c.text);
        std::vector<int> expected;
        for (size_t i = 0; i < c.bytes.size(); ++i) {
            EXPECT_EQ(image[c.offset + i], c.bytes[i]);
            // Only bytes whose value actually changed count as changed. A byte that already held
            // its new value is expected to stay out of Changed().
            if (before[c.offset + i] != c.bytes[i]) expected.push_back(c.offset + int(i));
        }
        EXPECT_EQ(Changed(before, image.Bytes()), expected);
        // The record still spans the register's full width, including bytes the edit left
        // unchanged.
        EXPECT_EQ(Recorded(), Register(c.offset, int(c.bytes.size())));
    }
}

// The list is 0x40 (power management) then 0x70 (id 0x10, next pointer 0). The low nibble of the
// byte at 0x7C is the speed code, which is 2 for 0x12. With that code the second row set, from
// 0x94 to 0xAA, is shown.
TEST(PciExpressPage, ShowsTheCapabilityWhereTheListHasIt) {
    Image image(0x100);
    image[0x34] = 0x40;
    image.Put(0x40, {0x01, 0x70});
    image.Put(0x70, {0x10, 0x00, 0x42, 0x00});
    image[0x7C] = 0x12;
    image.Put16(0x78, 0x2810);
    image.Put16(0x98, 0x0006);
    Host<wxPanelPciExpressCapabilities> host;
    regpage::RegisterRows& rows = host.page->Rows();
    DebugLines debug;
    host.page->ShowRegisters(image.data());
    CheckRows(host.page, rows,
              {{11003, "(070)", "0000"}, {11006, "(072)", "0042"}, {11009, "(074)", "00000000"},
               {11012, "(078)", "2810"}, {11015, "(07A)", "0000"}, {11018, "(07C)", "00000012"},
               {11021, "(080)", "0000"}, {11024, "(082)", "0000"}, {11027, "(084)", "00000000"},
               {11030, "(088)", "0000"}, {11033, "(08A)", "0000"}, {11045, "(094)", "00000000"},
               {11048, "(098)", "0006"}, {11051, "(09A)", "0000"}, {11054, "(09C)", "00000000"},
               {11057, "(0A0)", "0000"}, {11060, "(0A2)", "0000"}, {11063, "(0A4)", "00000000"},
               {11066, "(0A8)", "0000"}, {11069, "(0AA)", "0000"},
               // the root rows are never shown
               {11036, "(000)", "0000"}, {11042, "(000)", "0000"}, {11039, "(000)", "00000000"}});
    // One line is written for the one capability visited. Its fields are the capability offset
    // 0x70, the id byte, the byte at 0x7C, and 0x98, which is 0x70 + 0x28.
    EXPECT_EQ(debug.lines, std::vector<std::string>{"ucNext=70, *pByte=10, *pLinkSpeed=12, [+0x28]=98"});
    EXPECT_EQ(host.page->GetToolTipText(), "PCIe Capabilities");

    // Speed code 1: the second set is reset and disabled.
    image[0x7C] = 0x21;
    host.page->ShowRegisters(image.data());
    CheckRows(host.page, rows,
              {{11012, "(078)", "2810"}, {11045, "(000)", "00000000"}, {11048, "(000)", "0000"},
               {11063, "(000)", "00000000"}, {11069, "(000)", "0000"}});
}

// After a function with the capability has been shown, an image whose list holds only power
// management must reset every row. No stale offset may survive, or later edits would land in the
// new image.
TEST(PciExpressPage, AFunctionWithoutTheCapabilityKeepsNothingOfTheLastOne) {
    Image image(0x100);
    image[0x34] = 0x70;
    image.Put(0x70, {0x10, 0x00, 0x42, 0x00});
    image[0x7C] = 0x02;
    Host<wxPanelPciExpressCapabilities> host;
    regpage::RegisterRows& rows = host.page->Rows();
    host.page->ShowRegisters(image.data());
    ASSERT_EQ(OffsetText(rows, 11012), "(078)");

    Image next(0x100);
    next[0x34] = 0x40;
    next.Put(0x40, {0x01, 0x00});
    DebugLines debug;
    host.page->ShowRegisters(next.data());
    // No PCI Express capability is visited here, so no debugger line appears.
    EXPECT_TRUE(debug.lines.empty());
    for (int r = 0; r < rows.RowCount(); ++r) {
        SCOPED_TRACE(rows.Entry(r).name);
        EXPECT_EQ(rows.Offset(r), -1);
        EXPECT_EQ(rows.OffsetLabel(r)->GetLabel(), "(000)");
        EXPECT_FALSE(rows.ValueControl(r)->IsThisEnabled());
    }
    // Nothing typed can land in the new image.
    std::vector<unsigned char> before = next.Bytes();
    // These rows were enabled for the previous image, and each was given a value. None of them may
    // store or record anything now.
    for (int id : {11012, 11015, 11021, 11048, 11057}) Type(host.page, id, "FFFF");
    EXPECT_EQ(next.Bytes(), before);
    EXPECT_TRUE(Recorded().empty());
}

TEST(PciExpressPage, EditsRecordTheWidthThatWasEdited) {
    Image image(0x100);
    image[0x34] = 0x70;
    image.Put(0x70, {0x10, 0x00, 0x42, 0x00});
    image[0x7C] = 0x12;
    image.Put16(0x9A, 0xBEEF);  // Device Status 2
    image.Put16(0xA2, 0x1E1E);  // Link Status 2
    Host<wxPanelPciExpressCapabilities> host;
    host.page->ShowRegisters(image.data());

    struct Case {
        int id;
        const char* text;
        int offset;
        int value;
        // The handler's line prints the offset and value in unpadded lower-case hex. For example,
        // 0xA0 appears as "a0" and 0x0005 appears as "5".
        const char* line;  // the handler's debugger line, or null
    } cases[] = {
        {11012, "1234", 0x78, 0x1234, "Cap1003Updated, ulOffset=78, ulValue=1234"},
        {11048, "0005", 0x98, 0x0005, "Cap100fUpdated, ulOffset=98, ulValue=5"},
        {11057, "0003", 0xA0, 0x0003, "Cap1012Updated, ulOffset=a0, ulValue=3"},
        {11024, "", 0x82, 0x0000, nullptr},
        {11069, "0101", 0xAA, 0x0101, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        std::memset(g_ucModifiedWidth, 0, sizeof g_ucModifiedWidth);
        std::vector<unsigned char> before = image.Bytes();
        DebugLines debug;
        Type(host.page, c.id, c.text);
        EXPECT_EQ(image[c.offset], c.value & 0xFF);
        EXPECT_EQ(image[c.offset + 1], c.value >> 8);
        // Any changed byte must be one of the register's two bytes.
        for (int i : Changed(before, image.Bytes())) EXPECT_TRUE(i == c.offset || i == c.offset + 1) << i;
        // Only the 16-bit register is recorded: "Set" leaves the status half beside it alone.
        EXPECT_EQ(Recorded(), Register(c.offset, 2));
        if (c.line)
            EXPECT_EQ(debug.lines, std::vector<std::string>{c.line});
        else
            EXPECT_TRUE(debug.lines.empty());
    }
    EXPECT_EQ(image[0x9A], 0xEF);
    EXPECT_EQ(image[0xA2], 0x1E);
}

// In a 0x100-byte image with the capability at 0xE0, rows up to 0xFA still fit. The second set
// starts at 0xE0 + 0x24 = 0x104, past the end, so it stays reset.
TEST(PciExpressPage, RowsBeyondTheImageStayResetAndStoreNothing) {
    Image image(0x100);
    image[0x34] = 0xE0;
    image.Put(0xE0, {0x10, 0x00, 0x42, 0x00});
    image[0xEC] = 0x02;
    Host<wxPanelPciExpressCapabilities> host;
    regpage::RegisterRows& rows = host.page->Rows();
    host.page->ShowRegisters(image.data());
    CheckRows(host.page, rows,
              {{11003, "(0E0)", "0000"}, {11030, "(0F8)", "0000"}, {11033, "(0FA)", "0000"},
               {11045, "(000)", "00000000"}, {11048, "(000)", "0000"}, {11069, "(000)", "0000"}});

    // A capability whose last byte is the image's last: Slot Status at 0x10A does not exist.
    image[0x34] = 0xF0;
    image.Put(0xF0, {0x10, 0x00, 0x42, 0x00});
    host.page->ShowRegisters(image.data());
    // With the capability at 0xF0, the dword at 0xFC is shown because it ends on the image's last
    // byte, 0xFF. Row 11021 would start at 0x100 and row 11033 at 0x10A, so both are reset.
    CheckRows(host.page, rows,
              {{11003, "(0F0)", "0000"}, {11012, "(0F8)", "0000"}, {11018, "(0FC)", "00000000"},
               {11021, "(000)", "0000"}, {11033, "(000)", "0000"}});
    std::vector<unsigned char> before = image.Bytes();
    // Typing into row 11021, whose register would be at 0x100, stores nothing and records nothing.
    Type(host.page, 11021, "FFFF");
    EXPECT_EQ(image.Bytes(), before);
    EXPECT_TRUE(Recorded().empty());
}

namespace {

// Types into every box of a filled page whose row is shown and checks that the edit lands
// at the register the row's offset label names, at the row's width, and nowhere else: the
// event table sends each box to its own row.
template <typename Page>
void EveryShownBoxStoresAtItsLabel(Page* page, Image& image, int expectedBoxes) {
    regpage::RegisterRows& rows = page->Rows();
    int boxes = 0;
    for (int r = 0; r < rows.RowCount(); ++r) {
        const regpage::Row& entry = rows.Entry(r);
        // Only hex-box rows that the current image placed are edited. An offset of -1 marks a row
        // that is not shown.
        if (entry.kind != regpage::Value::HexBox || rows.Offset(r) < 0) continue;
        std::string label = rows.OffsetLabel(r)->GetLabel().ToStdString();
        // A label has the form "(XYZ)", and its three hex digits give the row's first register.
        ASSERT_EQ(label.size(), 5u);
        long labelled = std::stol(label.substr(1, 3), nullptr, 16);
        for (int k = 0; k < entry.count; ++k) {
            SCOPED_TRACE(testing::Message() << entry.name << " value " << k);
            ++boxes;
            std::memset(g_ucModifiedWidth, 0, sizeof g_ucModifiedWidth);
            std::vector<unsigned char> before = image.Bytes();
            Type(page, entry.valueId + k, "EDCBA987");
            // The boxes of a multi-box row sit 4 bytes apart, so box k stores at the label's
            // offset plus 4k.
            int at = int(labelled) + 4 * k;
            // A row with a store width of 0 must leave the image and the record untouched.
            if (entry.storeWidth == 0) {
                EXPECT_TRUE(Recorded().empty());
                EXPECT_TRUE(Changed(before, image.Bytes()).empty());
                continue;
            }
            EXPECT_EQ(Recorded(), Register(at, entry.storeWidth));
            for (int i : Changed(before, image.Bytes())) EXPECT_TRUE(i >= at && i < at + entry.storeWidth) << i;
            // The low store-width bytes of 0xEDCBA987 land little-endian. For example, with width
            // 2 the image receives 0x87 then 0xA9.
            for (int i = 0; i < entry.storeWidth; ++i) EXPECT_EQ(image[at + i], (0xEDCBA987u >> (8 * i)) & 0xFF);
        }
    }
    // The count of boxes edited catches a walk that skipped rows because the image failed to place
    // them.
    EXPECT_EQ(boxes, expectedBoxes);
}

}  // namespace

// One image feeds all five pages. The classic list runs from 0x40 to 0x94, and its MSI entry at
// 0x54 has control 0x0180 on the function whose first dword is 0x860610B5. The extended chain
// starts at 0x100 and ends at 0x270.
TEST(CapabilityPages, EveryShownBoxStoresAtTheRegisterItsLabelNames) {
    Image image(0x1000);
    image.Put32(0, 0x860610B5);
    image[0x0E] = 0x01;
    image[0x34] = 0x40;
    image.Put(0x40, {0x01, 0x48});
    image.Put(0x48, {0x03, 0x50});
    image.Put(0x50, {0x04, 0x54});
    image.Put(0x54, {0x05, 0x70, 0x80, 0x01});
    image.Put(0x70, {0x06, 0x78});
    image.Put(0x78, {0x07, 0x88});
    image.Put(0x88, {0x09, 0x8C, 0x04});
    image.Put(0x8C, {0x0D, 0x94});
    image.Put(0x94, {0x10, 0x00, 0x72, 0x00});
    // The speed byte sits at 0x94 + 0xC. Its low nibble, 3, is not 1, so the PCI Express page's
    // second row set stays shown.
    image[0xA0] = 0x03;  // link speed
    // Each extended header packs the id into bits 0–15, version 1 at bit 16, and the next offset
    // from bit 20. For example, header(0x100, 0x0001, 0x150) writes 0x15010001.
    auto header = [&](int at, uint16_t id, int next) { image.Put32(at, uint32_t(id) | 1u << 16 | uint32_t(next) << 20); };
    header(0x100, 0x0001, 0x150);
    header(0x150, 0x0002, 0x200);
    image[0x154] = 0x01;
    image.Put32(0x158, 0x03000000);
    image.Put32(0x160, 0x04000000);
    image.Put32(0x16C, 0x06000000);
    header(0x200, 0x0003, 0x210);
    header(0x210, 0x0004, 0x220);
    header(0x220, 0x000D, 0x230);
    image.Put32(0x224, 0x00000020);
    header(0x230, 0x0012, 0x260);
    header(0x260, 0x0018, 0x270);
    header(0x270, 0x001E, 0x000);

    {
        // Each host lives in its own scope and is destroyed before the next page is built. The
        // image carries the edits of earlier pages into later ones.
        Host<wxPanelPciCapabilities> host;
        host.page->ShowRegisters(image.data());
        EveryShownBoxStoresAtItsLabel(host.page, image, 16);
    }
    {
        Host<wxPanelPciExpressCapabilities> host;
        host.page->ShowRegisters(image.data());
        EveryShownBoxStoresAtItsLabel(host.page, image, 12);
    }
    {
        Host<wxPanelPciExpressExtendedCapabilities1> host;
        host.page->ShowRegisters(image.data());
        EveryShownBoxStoresAtItsLabel(host.page, image, 10);
    }
    {
        Host<wxPanelPciExpressExtendedCapabilities2> host;
        host.page->ShowRegisters(image.data());
        EveryShownBoxStoresAtItsLabel(host.page, image, 23);
    }
    {
        Host<wxPanelPciExpressExtendedCapabilities3> host;
        host.page->ShowRegisters(image.data());
        EveryShownBoxStoresAtItsLabel(host.page, image, 13);
    }
}
