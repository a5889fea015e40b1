// The configuration-header pages over real controls: what each row shows for given image
// bytes, where each edit lands, and the enabled states of the non-transparent page.
#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include "pages/config/config_pages.h"
#include "regpage_support.h"
#include "wait_support.h"

using namespace regtest;

namespace {

// One expected row: the box's window id, the text its offset label should show, and the text its
// value box should show after a fill.
struct Shown {
    int id;
    const char* offset;
    const char* value;
};

// One row of an edit table: CheckEdits types a value of `width` bytes into box `id` and expects
// exactly the bytes `offset` to `offset + width - 1` to change.
struct Edit {
    int id;        // the box
    int offset;    // where its register lies
    int width;     // and how wide it is
};

// Types a value into every box of the table in turn and checks that exactly its register
// changed, little-endian, and that exactly its register is recorded for "Set".
template <typename Page>
void CheckEdits(Page* page, Image& image, const std::vector<Edit>& edits) {
    for (const Edit& e : edits) {
        SCOPED_TRACE(testing::Message() << "box " << e.id);
        // Cleared for each box so that Recorded() reports only this box's edit; otherwise the
        // records of earlier boxes would remain and the comparison with Register() below would
        // fail.
        std::memset(g_ucModifiedWidth, 0, sizeof g_ucModifiedWidth);
        std::vector<unsigned char> before = image.Bytes();
        // The typed text has as many digits as the register is wide, and every byte differs, so a
        // byte stored in the wrong place shows up. For width 2, "A5B6" is typed.
        const char* text = e.width == 1 ? "A5" : e.width == 2 ? "A5B6" : "A5B6C7D8";
        Type(page, e.id, text);
        std::vector<int> changed = Changed(before, image.Bytes());
        std::vector<int> expected;
        // For {10007, 0x04, 2} the expected changed offsets are {4, 5}.
        for (int i = 0; i < e.width; ++i) expected.push_back(e.offset + i);
        EXPECT_EQ(changed, expected);
        uint32_t value = e.width == 1 ? 0xA5 : e.width == 2 ? 0xA5B6 : 0xA5B6C7D8;
        // Byte i of the register must be bits 8i to 8i+7 of the value. For 0xA5B6C7D8 at 0x10,
        // bytes 0x10 to 0x13 must be D8 C7 B6 A5.
        for (int i = 0; i < e.width; ++i) EXPECT_EQ(image[e.offset + i], (value >> (8 * i)) & 0xFF);
        EXPECT_EQ(Recorded(), Register(e.offset, e.width));
    }
}

}  // namespace

TEST(HeaderPages, Type0ShowsTheHeaderAsTheImageHoldsIt) {
    Image image(0x100);
    // Bytes 0 to 3 are read as two little-endian words, 8086 and 1234. Bytes 9 to B are read as
    // one three-byte row, 0C0330.
    image.Put(0x00, {0x86, 0x80, 0x34, 0x12});
    image.Put(0x09, {0x30, 0x03, 0x0C});
    image[0x0C] = 0x0A;
    image.Put32(0x30, 0xFEDC0001);
    image[0x3F] = 0x07;
    Host<wxPanelPciConfigSpaceType0> host;
    host.page->ShowRegisters(image.data());
    regpage::RegisterRows& rows = host.page->Rows();

    // The rows at 0x34 and 0x04 are never written, so they check that untouched bytes show as
    // zeros at the row's width.
    const Shown cases[] = {
        {10105, "(000)", "8086"},     {10106, "(002)", "1234"},     {10010, "(009)", "0C0330"},
        {10011, "(00C)", "0A"},       {10025, "(030)", "FEDC0001"}, {10031, "(03F)", "07"},
        {10026, "(034)", "00"},       {10007, "(004)", "0000"},
    };
    for (const Shown& c : cases) {
        EXPECT_EQ(OffsetText(rows, c.id), c.offset) << c.id;
        EXPECT_EQ(ValueText(host.page, c.id), c.value) << c.id;
        EXPECT_TRUE(RowEnabled(rows, c.id)) << c.id;
    }

    // Every digit of every row is F at the row's full width for an image of 0xFF bytes, and
    // a second fill shows only the second image.
    Image ones(0x100);
    // Filling from a second image of 0xFF bytes checks that nothing from the first image remains
    // in any row.
    std::memset(ones.data(), 0xFF, 0x100);
    host.page->ShowRegisters(ones.data());
    for (int r = 0; r < rows.RowCount(); ++r)
        EXPECT_EQ(rows.ValueText(r).ToStdString(), std::string(rows.Entry(r).digits, 'F')) << rows.Entry(r).name;
    // Filling the page only displays bytes, so nothing may be recorded for "Set".
    EXPECT_TRUE(Recorded().empty());
}

TEST(HeaderPages, Type0BoxesStoreTheirEditsAtTheirRegisters) {
    Image image(0x100);
    Host<wxPanelPciConfigSpaceType0> host;
    host.page->ShowRegisters(image.data());
    // The Type 0 table: the four-byte rows run from 0x10 to 0x24 and at 0x28 and 0x30, and the
    // single bytes lie at 0x0C, 0x0D and 0x3C to 0x3F.
    CheckEdits(host.page, image,
               {{10007, 0x04, 2}, {10011, 0x0C, 1}, {10012, 0x0D, 1}, {10015, 0x10, 4}, {10016, 0x14, 4},
                {10017, 0x18, 4}, {10018, 0x1C, 4}, {10019, 0x20, 4}, {10020, 0x24, 4}, {10022, 0x28, 4},
                {10025, 0x30, 4}, {10027, 0x3C, 1}, {10029, 0x3D, 1}, {10030, 0x3E, 1}, {10031, 0x3F, 1}});
}

TEST(HeaderPages, Type1ShowsAndStoresEveryRegisterAtItsOffset) {
    Image image(0x100);
    // Bytes 9 to B hold 00 04 06, which the three-byte row at 10048 reads little-endian as
    // "060400".
    image.Put(0x09, {0x00, 0x04, 0x06});
    image.Put32(0x38, 0x000C0001);
    image.Put16(0x3E, 0x0013);
    Host<wxPanelPciConfigSpaceType1> host;
    host.page->ShowRegisters(image.data());
    regpage::RegisterRows& rows = host.page->Rows();
    EXPECT_EQ(ValueText(host.page, 10048), "060400");
    EXPECT_EQ(ValueText(host.page, 10069), "000C0001");
    EXPECT_EQ(OffsetText(rows, 10069), "(038)");
    EXPECT_EQ(ValueText(host.page, 10030), "0013");
    // A value the program fills in is drawn black. Typed values turn red, as the key test below
    // shows.
    EXPECT_EQ(host.page->FindWindow(10030)->GetForegroundColour(), *wxBLACK);

    // On this page some boxes share an id with Type 0 but not its width. Box 10025 is two bytes at
    // 0x30 here, and box 10030 is two bytes at 0x3E here but one byte on Type 0.
    CheckEdits(host.page, image,
               {{10007, 0x04, 2}, {10049, 0x0C, 1}, {10050, 0x0D, 1}, {10053, 0x10, 4}, {10054, 0x14, 4},
                {10055, 0x18, 1}, {10056, 0x19, 1}, {10057, 0x1A, 1}, {10058, 0x1B, 1}, {10059, 0x1C, 1},
                {10060, 0x1D, 1}, {10062, 0x20, 2}, {10063, 0x22, 2}, {10064, 0x24, 2}, {10065, 0x26, 2},
                {10022, 0x28, 4}, {10066, 0x2C, 4}, {10025, 0x30, 2}, {10068, 0x32, 2}, {10069, 0x38, 4},
                {10027, 0x3C, 1}, {10029, 0x3D, 1}, {10030, 0x3E, 2}});
}

TEST(HeaderPages, Type1EditsFollowTheTextAndNeedEditingEnabled) {
    Image image(0x100);
    Host<wxPanelPciConfigSpaceType1> host;
    host.page->ShowRegisters(image.data());

    // "8000" is stored little-endian: 0x3E gets 00 and 0x3F gets 80.
    Type(host.page, 10030, "8000");  // Bridge Control
    EXPECT_EQ(image[0x3E], 0x00);
    EXPECT_EQ(image[0x3F], 0x80);
    Type(host.page, 10049, "1F");  // Cache Line Size
    EXPECT_EQ(image[0x0C], 0x1F);
    // The width is recorded for "Set" at the byte index checked here.
    EXPECT_EQ(g_ucModifiedWidth[0x0C], 1);

    // Emptying a box stores 0 at the row's width; lenient reading takes the leading digits.
    image.Put32(0x14, 0xFFFFFFFF);
    // The register at 0x14 was first set to all ones, so an empty box must store zero in all four
    // bytes.
    Type(host.page, 10054, "");
    EXPECT_EQ(image[0x14] | image[0x15] | image[0x16] | image[0x17], 0);
    // The width 4 is found at 0x17, the last byte of the register at 0x14. For the one-byte
    // register at 0x0C, its first and last byte are the same index.
    EXPECT_EQ(g_ucModifiedWidth[0x17], 4);
    // "12G4" stops reading at the G, so only 0x12 is taken, and it lands in the low byte at 0x14.
    Type(host.page, 10054, "12G4");
    EXPECT_EQ(image[0x14], 0x12);

    // A value change while editing is off (the frame's fill) changes nothing.
    std::memset(g_ucModifiedWidth, 0, sizeof g_ucModifiedWidth);
    std::vector<unsigned char> before = image.Bytes();
    // SetValue raises a text event, but g_blEditEnabled is off here, so the handler must neither
    // store nor record anything.
    dynamic_cast<wxTextCtrl*>(host.page->FindWindow(10053))->SetValue("DEADBEEF");
    EXPECT_EQ(image.Bytes(), before);
    EXPECT_TRUE(Recorded().empty());
}

TEST(HeaderPages, FillsRecordNothingEvenWhileEditingIsOn) {
    Image image(0x100);
    std::memset(image.data(), 0x5A, 0x100);
    Host<wxPanelPciConfigSpaceType1> host;
    // Editing is turned on around the fill and off again right after it, so later tests start with
    // it off.
    g_blEditEnabled = true;
    host.page->ShowRegisters(image.data());
    g_blEditEnabled = false;
    EXPECT_TRUE(Recorded().empty());
    EXPECT_EQ(ValueText(host.page, 10054), "5A5A5A5A");
}

TEST(HeaderPages, NonTransparentPageEnablesTheSideOfItsDeviceNumber) {
    Image image(0x100);
    // Bytes D0 to D3 hold 00 00 00 FE, which the row at 10034 reads little-endian as "FE000000".
    image.Put(0xD0, {0x00, 0x00, 0x00, 0xFE});
    image.Put32(0xF4, 0x12345678);
    Host<wxPanelPciConfigSpaceType1_1> host;
    regpage::RegisterRows& rows = host.page->Rows();
    const int virtualIds[] = {10034, 10035, 10036, 10037, 10038};
    const int linkIds[] = {10039, 10040, 10041, 10042, 10043};

    struct Case {
        uint8_t device;
        bool virtualEnabled;  // the NT Virtual rows, whole
        bool linkBoxEnabled;  // the NT Link boxes (their labels stay enabled)
    } cases[] = {{3, true, false}, {0, false, true}, {3, true, false}, {0, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "device " << int(c.device));
        host.page->ShowRegisters(c.device, image.data());
        for (int id : virtualIds) {
            int r = RowOf(rows, id);
            EXPECT_EQ(rows.NameLabel(r)->IsThisEnabled(), c.virtualEnabled);
            EXPECT_EQ(rows.OffsetLabel(r)->IsThisEnabled(), c.virtualEnabled);
            EXPECT_EQ(rows.ValueControl(r)->IsThisEnabled(), c.virtualEnabled);
        }
        for (int id : linkIds) {
            int r = RowOf(rows, id);
            EXPECT_TRUE(rows.NameLabel(r)->IsThisEnabled());
            EXPECT_TRUE(rows.OffsetLabel(r)->IsThisEnabled());
            EXPECT_EQ(rows.ValueControl(r)->IsThisEnabled(), c.linkBoxEnabled);
        }
        // Disabled boxes still show their registers.
        EXPECT_EQ(ValueText(host.page, 10034), "FE000000");
        EXPECT_EQ(ValueText(host.page, 10043), "12345678");
        EXPECT_EQ(OffsetText(rows, 10043), "(0F4)");
    }

    // On device 0 the link side is edited; a value set into a disabled virtual box stores
    // nothing.
    host.page->ShowRegisters(0, image.data());
    // Box 10040 is a four-byte register at 0xE8, so "1000" gives E8 = 00 and E9 = 10.
    Type(host.page, 10040, "1000");
    EXPECT_EQ(image[0xE8], 0x00);
    EXPECT_EQ(image[0xE9], 0x10);
    EXPECT_EQ(Recorded(), Register(0xE8, 4));
    std::memset(g_ucModifiedWidth, 0, sizeof g_ucModifiedWidth);
    // Box 10035 is disabled on device 0, so typing into it must store nothing at 0xD4.
    Type(host.page, 10035, "FFFFFFFF");
    EXPECT_TRUE(Recorded().empty());
    EXPECT_EQ(image[0xD4], 0x00);

    host.page->ShowRegisters(3, image.data());
    // On device 3 the table differs from Type 1: the registers at 0x18, 0x1C, 0x20 and 0x24 are
    // four bytes wide, and the virtual rows at 0xD0 to 0xE0 can be edited.
    CheckEdits(host.page, image,
               {{10007, 0x04, 2}, {10049, 0x0C, 1}, {10050, 0x0D, 1}, {10053, 0x10, 4}, {10054, 0x14, 4},
                {10055, 0x18, 4}, {10059, 0x1C, 4}, {10062, 0x20, 4}, {10064, 0x24, 4}, {10027, 0x3C, 1},
                {10034, 0xD0, 4}, {10035, 0xD4, 4}, {10036, 0xD8, 4}, {10037, 0xDC, 4}, {10038, 0xE0, 4}});
    // The Interrupt Pin row is read-only here.
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(host.page->FindWindow(10029)), nullptr);
}

TEST(HeaderPages, TypedKeysReachTheRowsHandler) {
    Image image(0x100);
    image.Put16(0x3E, 0x0013);
    Host<wxPanelPciConfigSpaceType1> host;
    host.page->ShowRegisters(image.data());
    auto* box = dynamic_cast<wxTextCtrl*>(host.page->FindWindow(10030));  // Bridge Control
    ASSERT_NE(box, nullptr);
    uitest::FocusAndWait(box);
    // The caret is put at the end of "0013". Two backspaces leave "00", and "4a" then makes
    // "004a", which is stored as 0x004A at 0x3E.
    box->SetInsertionPointEnd();
    // Editing is on only while the keys are sent, so the handler stores what was typed, and it is
    // off again before the checks.
    g_blEditEnabled = true;
    uitest::UserInput keys;
    keys.Char(WXK_BACK);
    keys.Char(WXK_BACK);
    keys.Text("4a");
    g_blEditEnabled = false;
    EXPECT_EQ(box->GetValue(), "004a");
    // The text is red because it was typed rather than filled in by the program.
    EXPECT_EQ(box->GetForegroundColour(), *wxRED);
    EXPECT_EQ(image[0x3E], 0x4A);
    EXPECT_EQ(image[0x3F], 0x00);
    EXPECT_EQ(Recorded(), Register(0x3E, 2));
}
