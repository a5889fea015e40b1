// The EEPROM page of the GS95 family and the HS switches: both pair layouts (labels, offsets,
// window ids, typing limits, columns), the layout following g_blNewGen3 when it changes after
// the page was built, show and collect in each layout, the default content, and, through the
// main window, the demo machine's GS-95 and HS-42 and a run that meets an HS switch that sets
// the flag.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/notebook.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/ids.h"
#include "app/page_table.h"
#include "eeprompage_large_support.h"
#include "machine/sim_eeprom.h"
#include "pages/eeprom/eeprom_gs95.h"
#include "pages/eeprom/engine/eeprom_page.h"
#include "platform/platform.h"

namespace {

using namespace largepages;

// One field of the page as the pair tables give it.
struct Expected {
    std::string label;
    unsigned offset, width;
    int id;
    unsigned long limit;  // digits a user can type
    int shown;            // fewest digits shown
};

// "CFG Addr 3 (16h) " ends with a blank, pair 9 has two blanks before its offset.
std::string PairLabel(const char* what, int k, unsigned offset) {
    std::string label = std::string("CFG ") + what + " " + std::to_string(k) + (k == 9 ? "  (" : " (") +
                        Hex(offset, 2) + "h)";
    if (k == 3 && std::string(what) == "Addr") label += " ";
    return label;
}

std::vector<Expected> Fields(bool eightBytePairs) {
    std::vector<Expected> fields = {{"Signature (00h)", 0x00, 2, 29016, 4, 4}, {"Count (02h)", 0x02, 2, 29017, 4, 4}};
    for (int k = 0; k < 29; ++k) {
        int addressId = k < 9 ? 29018 + 2 * k : k == 9 ? 29036 : 29019 + 2 * k;
        int dataId = k < 9 ? 29019 + 2 * k : k == 9 ? 29038 : 29020 + 2 * k;
        unsigned address = eightBytePairs ? 0x04 + 8 * k : 0x04 + 6 * k;
        unsigned data = eightBytePairs ? 0x08 + 8 * k : 0x06 + 6 * k;
        int addressShown = eightBytePairs ? (k == 23 || k == 25 ? 4 : 8) : 4;
        fields.push_back({PairLabel("Addr", k, address), address, eightBytePairs ? 4u : 2u, addressId,
                          eightBytePairs ? 8ul : 4ul, addressShown});
        fields.push_back({PairLabel("Data", k, data), data, 4, dataId, 8, 8});
    }
    return fields;
}

unsigned FieldValue(const Image& image, const Expected& field) {
    return eepage::ReadField(image.data(), field.offset, field.width);
}

// The page alone, created by the frame's binding inside a notebook of a shown frame.
class Gs95Host {
public:
    explicit Gs95Host(bool newGen3) {
        g_blNewGen3 = newGen3;
        platform::SetDebugHook([this](const char* line) { lines.emplace_back(line); });
        const PageBinding& binding = *PageRow(kPageEepromGS95).binding;
        frame = new wxFrame(nullptr, wxID_ANY, "GS95", wxDefaultPosition, wxSize(1100, 800));
        auto* book = new wxNotebook(frame, wxID_ANY);
        page = static_cast<wxPanelEEPROMGS95*>(
            binding.create(book, PageRow(kPageEepromGS95).windowId, wxDefaultPosition, wxSize(300, -1), wxTAB_TRAVERSAL));
        book->AddPage(page, "EEPROM", true);
        uitest::ShowAndWait(frame);
    }
    ~Gs95Host() {
        frame->Destroy();
        wxTheApp->ProcessIdle();
        platform::SetDebugHook(nullptr);
        g_blNewGen3 = false;
    }
    wxWindow* Box(size_t i) const { return page->Fields().FieldControl(i); }
    int Gen3Lines() const { return int(std::count(lines.begin(), lines.end(), "in eeprom show sub, new gen3 board")); }

    // Every box and label as the layout's table gives them.
    void ExpectLayout(bool eightBytePairs) {
        SCOPED_TRACE(eightBytePairs ? "eight-byte pairs" : "six-byte pairs");
        std::vector<Expected> fields = Fields(eightBytePairs);
        ASSERT_EQ(page->Fields().CurrentFields().size(), fields.size());
        page->Layout();
        for (size_t i = 0; i < fields.size(); ++i) {
            const Expected& f = fields[i];
            wxWindow* box = Box(i);
            ASSERT_TRUE(Text(box)) << i;
            EXPECT_EQ(box->GetId(), f.id) << f.label;
            EXPECT_EQ(Limit(box), f.limit) << f.label;
            EXPECT_TRUE(box->IsEnabled()) << f.label;
            wxStaticText* label = FindLabel(page, f.label);
            ASSERT_TRUE(label) << '"' << f.label << "\" is not shown";
            // The label stands just left of its box, on its row.
            wxRect l = label->GetRect(), b = box->GetRect();
            EXPECT_LT(l.GetRight(), b.GetLeft()) << f.label;
            EXPECT_LT(b.GetLeft() - l.GetRight(), 30) << f.label;
            EXPECT_TRUE(l.GetTop() <= b.GetBottom() && b.GetTop() <= l.GetBottom()) << f.label;
            EXPECT_GE(l.GetWidth(), label->GetTextExtent(label->GetLabel()).x) << f.label << " is cut";
            // Every box shows all the digits it can take.
            EXPECT_GE(b.GetWidth(), box->GetTextExtent(wxString('D', f.limit)).x) << f.label;
        }
        // Address and data boxes: narrower for a word, the same for two double words.
        if (eightBytePairs)
            EXPECT_EQ(Box(2)->GetSize().x, Box(3)->GetSize().x);
        else
            EXPECT_LT(Box(2)->GetSize().x, Box(3)->GetSize().x);
        // Three columns: the header and pairs 0-8, pairs 9-18, pairs 19-28, each at the top.
        wxRect top = Box(0)->GetRect(), pair9 = Box(2 + 18)->GetRect(), pair19 = Box(2 + 38)->GetRect();
        EXPECT_LT(top.GetRight(), pair9.GetLeft());
        EXPECT_LT(pair9.GetRight(), pair19.GetLeft());
        EXPECT_NEAR(pair9.GetTop(), top.GetTop(), 5);
        EXPECT_NEAR(pair19.GetTop(), top.GetTop(), 5);
        EXPECT_EQ(Box(2 + 17)->GetRect().GetLeft(), top.GetLeft()) << "pair 8 stays in the first column";
        // No label of the other layout is left.
        for (const Expected& other : Fields(!eightBytePairs))
            if (std::none_of(fields.begin(), fields.end(), [&](const Expected& f) { return f.label == other.label; })) {
                EXPECT_FALSE(FindLabel(page, other.label)) << other.label;
            }
    }

    wxFrame* frame;
    wxPanelEEPROMGS95* page;
    std::vector<std::string> lines;
};

}  // namespace

TEST(EepromPageGs95, BuiltInTheFlagsLayoutAndLaidOutAnewWhenTheFlagChanges) {
    for (bool atStart : {false, true}) {
        Gs95Host host(atStart);
        host.ExpectLayout(atStart);
        // Before any show: "0000" in the word boxes, "00000000" in the double-word boxes.
        std::vector<Expected> fields = Fields(atStart);
        for (size_t i = 0; i < fields.size(); ++i)
            EXPECT_EQ(Value(host.Box(i)), std::string(2 * fields[i].width, '0')) << fields[i].label;
        EXPECT_EQ(host.Gen3Lines(), atStart ? 1 : 0) << "built in the eight-byte layout, the page says so once";

        // The scan or a selection sets the flag: the next show lays the page out anew, with
        // eight typed digits in every address box, those of pairs 23 and 25 included.
        g_blNewGen3 = true;
        Image image{};
        host.page->ShowEEPROM(0x3A44, image.data());
        host.ExpectLayout(true);
        EXPECT_EQ(host.Gen3Lines(), 1);

        // Nothing clears the flag in the program; the page still follows it both ways.
        g_blNewGen3 = false;
        host.page->ShowEEPROM(0x4E95, image.data());
        host.ExpectLayout(false);
    }
}

TEST(EepromPageGs95, ShowThenCollectLeavesTheImageAndWritesOnlyTheLayoutsFields) {
    for (bool eight : {false, true}) {
        SCOPED_TRACE(eight ? "eight-byte pairs" : "six-byte pairs");
        Gs95Host host(eight);
        std::vector<Expected> fields = Fields(eight);
        for (unsigned seed : {1u, 2u}) {
            Image image = RandomImage(seed);
            // Short and long values in the two "%04X" address boxes of the eight-byte layout.
            eepage::WriteField(image.data(), 0x04 + 8 * 23, 4, seed == 1 ? 0x0000ABCD : 0x12345678);
            eepage::WriteField(image.data(), 0x04 + 8 * 25, 4, seed == 1 ? 0x00000001 : 0x0010BEEF);
            host.page->ShowEEPROM(0x4E95, image.data());
            for (size_t i = 0; i < fields.size(); ++i)
                EXPECT_EQ(Value(host.Box(i)), Hex(FieldValue(image, fields[i]), fields[i].shown)) << fields[i].label;

            Image collected = image;
            ASSERT_TRUE(host.page->CollectEEPROM(0x4E95, collected.data()));
            EXPECT_EQ(collected, image) << "seed " << seed;

            // Into another image the boxes write their fields and nothing past the last pair.
            Image other;
            other.fill(0xEE);
            ASSERT_TRUE(host.page->CollectEEPROM(0x3A42, other.data()));
            const unsigned end = eight ? 0xEC : 0xB2;
            for (unsigned at = 0; at < kEepromImageSize; ++at)
                ASSERT_EQ(other[at], at < end ? image[at] : 0xEE) << "byte " << Hex(at, 3);
        }
        // An emptied box stores 0 at its field, a word or a double word.
        for (size_t i : {size_t(1), size_t(2 + 46)}) {
            Image image = RandomImage(7);
            host.page->ShowEEPROM(0, image.data());
            Text(host.Box(i))->ChangeValue("");
            ASSERT_TRUE(host.page->CollectEEPROM(0, image.data()));
            EXPECT_EQ(FieldValue(image, fields[i]), 0u) << fields[i].label;
        }
    }
}

TEST(EepromPageGs95, DefaultContentIs144ZeroBytesAndIsShown) {
    const std::vector<uint8_t> want(144, 0x00);
    for (bool eight : {false, true}) {
        Gs95Host host(eight);
        for (uint16_t vendor : {uint16_t(0x1C3A), uint16_t(0x10B5)}) {
            Image image;
            image.fill(0x5A);
            host.page->LoadDefaultEEPROM(vendor, eight ? 0x3A44 : 0x4E95, image.data());
            EXPECT_TRUE(std::equal(want.begin(), want.end(), image.begin()));
            EXPECT_TRUE(std::all_of(image.begin() + 144, image.end(), [](unsigned char b) { return b == 0x5A; }))
                << "bytes from 90h on are left as they were";
            std::vector<Expected> fields = Fields(eight);
            for (size_t i = 0; i < fields.size(); ++i)
                EXPECT_EQ(Value(host.Box(i)), std::string(size_t(fields[i].shown), '0')) << fields[i].label;
        }
    }
}

namespace {

// A machine with a GS-95 (whose selection leaves the flag clear) and an HS-46 (whose selection
// sets it; the scan does not), each with a serial flash.
struct TwoSwitches {
    std::vector<uint8_t> gs95, hs46;
    std::string Json() const {
        return R"({"ecam_base": "0xE0000000", "acpi": {}, "functions": [
          {"at": "01:00.0", "vendor": "0x1C3A", "device": "0x4E95", "class": "0x060400", "secondary_bus": 2,
           "subordinate_bus": 2, "capabilities": [{"type": "pcie", "port_type": "upstream"}],
           "eeprom": {"controller": "serial_flash_87c", "initial": ")" +
               BytesText(gs95) + R"("}},
          {"at": "03:00.0", "vendor": "0x1C3A", "device": "0x3A46", "class": "0x060400", "secondary_bus": 4,
           "subordinate_bus": 4, "capabilities": [{"type": "pcie", "port_type": "upstream"}],
           "eeprom": {"controller": "serial_flash_308", "initial": ")" +
               BytesText(hs46) + R"("}}]})";
    }
};

// Six-byte pairs: ten of them.
std::vector<uint8_t> SixBytePairs() {
    std::vector<uint8_t> bytes;
    PutWord(bytes, 0, 0x1516);
    PutWord(bytes, 2, 60);
    for (unsigned k = 0; k < 10; ++k) {
        PutWord(bytes, 4 + 6 * k, 0x0070 + 0x1000 * k);
        PutWord(bytes, 6 + 6 * k, 0x00002810 + k, 4);
    }
    return bytes;
}

// Eight-byte pairs 0 to 25, the addresses of pairs 23 and 25 a short and a long one.
std::vector<uint8_t> EightBytePairs(unsigned salt) {
    std::vector<uint8_t> bytes;
    PutWord(bytes, 0, 0x1516);
    PutWord(bytes, 2, 26 * 8);
    for (unsigned k = 0; k < 26; ++k) {
        PutWord(bytes, 4 + 8 * k, 0x00100070 + 0x1000 * k + salt, 4);
        PutWord(bytes, 8 + 8 * k, 0x28100000 + k * 0x11 + salt, 4);
    }
    PutWord(bytes, 4 + 8 * 23, 0x0000ABCD + salt, 4);
    PutWord(bytes, 4 + 8 * 25, 0x89ABCDEF - salt, 4);
    return bytes;
}

std::vector<uint8_t> FlashWith(const std::vector<uint8_t>& content, size_t size) {
    std::vector<uint8_t> flash(size, 0xFF);
    std::copy(content.begin(), content.end(), flash.begin());
    return flash;
}

wxPanelEEPROMGS95* Gs95Page(frametest::FrameRun& run) {
    return static_cast<wxPanelEEPROMGS95*>(run.frame->Page(kPageEepromGS95));
}

}  // namespace

TEST(EepromPageGs95, AnHsSwitchThatSetsTheFlagGetsTheEightBytePairsAndProgramsExactlyTheImage) {
    TwoSwitches parts{SixBytePairs(), EightBytePairs(0)};
    testsupport::TempDir state;
    frametest::FrameRun run(testsupport::MachineFromJson(parts.Json(), state.Path()));
    ASSERT_FALSE(g_blNewGen3);
    wxPanelEEPROMGS95* page = Gs95Page(run);
    ASSERT_TRUE(page);

    ASSERT_GE(run.Select("01:00:0"), 0);
    ASSERT_TRUE(InNotebook(run, page));
    EXPECT_TRUE(FindLabel(page, "CFG Data 0 (06h)"));
    EXPECT_EQ(Value(page->Fields().FieldControl(2)), "0070");
    EXPECT_EQ(Value(page->Fields().FieldControl(3)), "00002810");
    EXPECT_EQ(Limit(page->Fields().FieldControl(2)), 4u);

    ASSERT_GE(run.Select("03:00:0"), 0);
    ASSERT_TRUE(g_blNewGen3);
    EXPECT_TRUE(FindLabel(page, "CFG Data 0 (08h)"));
    EXPECT_FALSE(FindLabel(page, "CFG Data 0 (06h)"));
    std::vector<Expected> fields = Fields(true);
    Image read = Ep();
    for (size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(Value(page->Fields().FieldControl(i)), Hex(FieldValue(read, fields[i]), fields[i].shown))
            << fields[i].label;
        EXPECT_EQ(Limit(page->Fields().FieldControl(i)), fields[i].limit) << fields[i].label;
    }
    EXPECT_EQ(Value(page->Fields().FieldControl(2 + 46)), "ABCD");
    EXPECT_EQ(Value(page->Fields().FieldControl(2 + 50)), "89ABCDEF");

    // Another image, shown, collected unchanged and programmed: the flash holds exactly it.
    std::vector<uint8_t> other = EightBytePairs(0x01020304);
    Image image;
    image.fill(0xFF);
    std::copy(other.begin(), other.end(), image.begin());
    SetEp(image);
    PageRow(kPageEepromGS95).binding->showEEPROM(page, g_arrDevices[size_t(run.frame->m_iSelected)], ep);
    EXPECT_EQ(Value(page->Fields().FieldControl(2 + 46)), Hex(0x0000ABCD + 0x01020304, 4));
    std::shared_ptr<machine::SimEeprom> flash = machine::FindEeprom(run.Machine(), {0x03, 0x00, 0});
    ASSERT_TRUE(flash);
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(), "Programming OK");
    EXPECT_EQ(Ep(), image) << "the page collected what it showed";
    EXPECT_EQ(flash->Contents(), FlashWith(other, flash->Contents().size()));

    // Eight digits typed into the address box of pair 25 reach the flash as they stand.
    Text(page->Fields().FieldControl(2 + 50))->ChangeValue("1234ABCD");
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(), "Programming OK");
    PutWord(other, 4 + 8 * 25, 0x1234ABCD, 4);
    EXPECT_EQ(flash->Contents(), FlashWith(other, flash->Contents().size()));
}

TEST(EepromPageGs95, AFlagSetBetweenShowAndCollectKeepsWhatTheBoxesShowedWhereTheirLabelsSaid) {
    TwoSwitches parts{SixBytePairs(), EightBytePairs(0)};
    testsupport::TempDir state;
    frametest::FrameRun run(testsupport::MachineFromJson(parts.Json(), state.Path()));
    wxPanelEEPROMGS95* page = Gs95Page(run);
    ASSERT_GE(run.Select("01:00:0"), 0);
    std::shared_ptr<machine::SimEeprom> flash = machine::FindEeprom(run.Machine(), {0x01, 0x00, 0});
    ASSERT_TRUE(flash);

    // An edit of "CFG Data 1 (0Ch)" in the six-byte layout, then the flag is set (as a scan
    // would set it) before "Program".
    Text(page->Fields().FieldControl(5))->ChangeValue("CAFEF00D");
    g_blNewGen3 = true;
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(), "Programming OK");
    std::vector<uint8_t> want = parts.gs95;
    PutWord(want, 0x0C, 0xCAFEF00D, 4);
    EXPECT_EQ(flash->Contents(), FlashWith(want, flash->Contents().size()));
    // The page is now laid out in the eight-byte pairs and shows what it collected.
    EXPECT_TRUE(FindLabel(page, "CFG Data 0 (08h)"));
    Image image = Ep();
    std::vector<Expected> fields = Fields(true);
    for (size_t i = 0; i < fields.size(); ++i)
        EXPECT_EQ(Value(page->Fields().FieldControl(i)), Hex(FieldValue(image, fields[i]), fields[i].shown));
}

TEST(EepromPageGs95, TheDemoSwitchesShowTheirFlashAndProgramDefaultsAndEdits) {
    struct Part {
        const char* at;
        machine::Bdf bdf;
    };
    // One window for both switches: each has its own flash.
    testsupport::TempDir state;
    frametest::FrameRun run(frametest::DemoMachine(state.Path()));
    for (const Part& part : {Part{"10:00:0", {0x10, 0x00, 0}}, Part{"1E:00:0", {0x1E, 0x00, 0}}}) {
        SCOPED_TRACE(part.at);
        std::shared_ptr<machine::SimEeprom> flash = machine::FindEeprom(run.Machine(), part.bdf);
        ASSERT_TRUE(flash);
        const std::vector<uint8_t> initial = flash->Contents();
        wxPanelEEPROMGS95* page = Gs95Page(run);
        std::fill(std::begin(ep), std::end(ep), 0x00);
        ASSERT_GE(run.Select(part.at), 0);
        ASSERT_TRUE(InNotebook(run, page));
        EXPECT_FALSE(g_blNewGen3) << "neither demo switch sets the flag";

        // The flash's content is shown, as far as its count word says.
        const unsigned length = initial[2] + 256u * initial[3] + 4;
        ASSERT_TRUE(initial[0] == 0x16 && initial[1] == 0x15 && length > 8 && length < 0xB2);
        EXPECT_TRUE(std::equal(initial.begin(), initial.begin() + length, std::begin(ep)));
        std::vector<Expected> fields = Fields(false);
        Image image = Ep();
        for (size_t i = 0; i < fields.size(); ++i)
            EXPECT_EQ(Value(page->Fields().FieldControl(i)), Hex(FieldValue(image, fields[i]), fields[i].shown));
        EXPECT_NE(Value(page->Fields().FieldControl(3)), "00000000") << "the demo's pairs are not the defaults";

        // "Load Default Content", "Program": the blank form announces no content, so nothing
        // is programmed and the status says so; the flash keeps what it held.
        run.Menu(ID_MENU_LOAD_DEFAULT_CONTENT);
        EXPECT_EQ(run.Status(), "Done");
        EXPECT_TRUE(std::all_of(std::begin(ep), std::begin(ep) + 144, [](unsigned char b) { return b == 0; }));
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(run.Status(), "Programming fail: the count word 0000h is outside 0001h-01FCh; nothing erased or written");
        EXPECT_EQ(flash->Contents(), initial);

        // The form filled in (signature, a count of 140 bytes): exactly the 144 bytes reach the
        // flash, the rest erased, and the record takes the programmed length. The page still
        // shows the pairs beyond the count as zeros, which the erased flash does not hold:
        // named, and left on the page as the user set them.
        Text(page->Fields().FieldControl(0))->ChangeValue("1516");
        Text(page->Fields().FieldControl(1))->ChangeValue("008C");
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        const std::string beyond =
            "Programming fail: the pages show pairs beyond the count: the chip holds 144 of the 178 bytes shown; "
            "00h-8Fh programmed; 90h-B1h not written (the count word 008Ch covers 00h-8Fh only) and read back blank "
            "(FFh)";
        EXPECT_EQ(run.Status(), beyond);
        std::vector<uint8_t> defaults(144, 0);
        defaults[0] = 0x16, defaults[1] = 0x15, defaults[2] = 0x8C;
        EXPECT_EQ(flash->Contents(), FlashWith(defaults, initial.size()));
        EXPECT_EQ(g_arrDevices[size_t(run.frame->m_iSelected)].usEepromLength, 144)
            << "the record takes the programmed length";
        EXPECT_EQ(Value(page->Fields().FieldControl(2 + 2 * 23 + 1)), "00000000") << "CFG Data 23 (90h)";

        // An edited pair, address and data, reaches the flash and nothing else changes.
        Text(page->Fields().FieldControl(2 + 4))->ChangeValue("1070");
        Text(page->Fields().FieldControl(2 + 5))->ChangeValue("0000281F");
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(run.Status(), beyond);
        PutWord(defaults, 0x04 + 6 * 2, 0x1070);
        PutWord(defaults, 0x06 + 6 * 2, 0x0000281F, 4);
        EXPECT_EQ(flash->Contents(), FlashWith(defaults, initial.size()));

        // A count over every pair the page shows: the flash holds all of it.
        Text(page->Fields().FieldControl(1))->ChangeValue("00AE");
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(run.Status(), "Programming OK");
        defaults.resize(0xB2, 0);
        defaults[2] = 0xAE;
        EXPECT_EQ(flash->Contents(), FlashWith(defaults, initial.size()));
    }
}
