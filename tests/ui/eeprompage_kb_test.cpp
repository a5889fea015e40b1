// The EEPROM pages of the KB23 and KB39 bridges: on their own, through the frame's bindings
// (defaults, the bit-field bytes of the KB23 page, the packed fields of the KB39 page, refused
// collects), and through the main window on the demo machine (what the chip holds after
// "Program", and the KB39 bridge that has no EEPROM protocol).
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/eeprom_file.h"
#include "app/ids.h"
#include "eeprompage_support.h"
#include "frame_support.h"
#include "machine/sim_eeprom.h"
#include "pages/eeprom/eeprom_kb23.h"
#include "pages/eeprom/eeprom_kb39.h"

namespace {

using eepromtest::Image;
using eepromtest::RandomImage;
using Words = std::vector<std::pair<unsigned, uint16_t>>;  // little-endian words at byte offsets

// The default contents, as the bridges' tables give them: these words, zero elsewhere.
const Words kKB23DefaultWords = {{0x00, 0x1516}, {0x02, 0x001E}, {0x08, 0x0180}, {0x0A, 0x1516},
                                 {0x0C, 0x5C23}, {0x10, 0x0602}, {0x14, 0x0C6A}};
const Words kKB39DefaultWords = {{0x00, 0x1516}, {0x02, 0x0006}, {0x04, 0x1C3A}, {0x06, 0x5C39},
                                 {0x0A, 0x0604}, {0x0C, 0x0001}, {0x10, 0x0200}, {0x14, 0x0100},
                                 {0x16, 0x0100}, {0x24, 0x0080}, {0x26, 0x0180}, {0x28, 0x0006}};

std::vector<uint8_t> Content(const Words& words, size_t length) {
    std::vector<uint8_t> bytes(length, 0);
    for (auto [offset, word] : words) {
        bytes[offset] = uint8_t(word);
        bytes[offset + 1] = uint8_t(word >> 8);
    }
    return bytes;
}

// What the 30 controls of the KB23 page show, in member order: box texts, "1"/"0" for the
// check boxes, the combo boxes' choices ("-" for none).
using Shown = std::vector<std::string>;

// After "Load Default Content".
const Shown kKB23Defaults = {"1516", "5C23", "0000", "0000", "Autoload All",
                             "0", "0", "0", "0", "0",              // S_CLKOUT[0-4]
                             "0", "0", "0", "0", "1",              // S_REQ#[0-3], Bridge port
                             "1", "0", "0", "0", "0",              // chip control
                             "4 DTR", "0 clock",
                             "0", "0", "0", "0", "0",              // extended chip control
                             "0602", "00", "0C6A"};

// The box texts of the KB39 page after "Load Default Content".
const Shown kKB39Defaults = {"1C3A", "5C39", "060400", "01", "00", "0200", "00", "00", "00", "0001",
                             "0001", "00000000", "00000000", "0000", "8000", "8000", "0601", "0000", "00"};

// The KB23 page's check boxes: each stands for one bit.
struct CheckBit {
    const char* label;
    unsigned byte, bit;
};
const CheckBit kChecks[] = {
    {"S_CLKOUT[0]", 0x03, 0}, {"S_CLKOUT[1]", 0x03, 1}, {"S_CLKOUT[2]", 0x03, 2}, {"S_CLKOUT[3]", 0x03, 3},
    {"S_CLKOUT[4]", 0x03, 4}, {"S_REQ#[0]", 0x08, 0},   {"S_REQ#[1]", 0x08, 1},   {"S_REQ#[2]", 0x08, 2},
    {"S_REQ#[3]", 0x08, 3},   {"Bridge port", 0x08, 7}, {"ISA I/O enable", 0x09, 0},
    {"Mem write disconnect ", 0x09, 2}, {"Bridge requests only 1 DWORD", 0x09, 3},
    {"Min 1 free space in data FIFO", 0x09, 4}, {"2 Mem write stransactions at a time", 0x09, 7},
    {"Memory read flow through enable", 0x0E, 0}, {"Park to bridge port on secondary bus", 0x0E, 1},
    {"Downstream mem read prefetching disable", 0x0E, 2}, {"Upstream mem read prefetching disable", 0x0E, 3},
    {"memory read underflow control", 0x0E, 4},
};

// The bits of each bit-field byte of the KB23 page that its controls show; a collect writes
// these and keeps every other bit.
uint8_t ShownBits(unsigned byte) {
    switch (byte) {
    case 0x02: return 0x1E;
    case 0x03: return 0x1F;
    case 0x08: return 0x8F;
    case 0x09: return 0xFD;
    case 0x0E: return 0x1F;
    case 0x0F: return 0xF0;
    default: return 0x00;
    }
}

Shown ShownBy(const eepage::EepromPage& fields, size_t count) {
    Shown shown;
    for (size_t i = 0; i < count; ++i) {
        wxWindow* control = fields.FieldControl(i);
        if (auto* box = dynamic_cast<wxTextCtrl*>(control))
            shown.push_back(box->GetValue().ToStdString());
        else if (auto* check = dynamic_cast<wxCheckBox*>(control))
            shown.push_back(check->GetValue() ? "1" : "0");
        else if (auto* combo = dynamic_cast<wxComboBox*>(control))
            shown.push_back(combo->GetSelection() == wxNOT_FOUND ? "-" : combo->GetStringSelection().ToStdString());
        else
            shown.push_back("?");
    }
    return shown;
}

wxTextCtrl* BoxOf(const eepage::EepromPage& fields, size_t index) {
    return dynamic_cast<wxTextCtrl*>(fields.FieldControl(index));
}
wxComboBox* ComboOf(const eepage::EepromPage& fields, size_t index) {
    return dynamic_cast<wxComboBox*>(fields.FieldControl(index));
}
wxCheckBox* CheckOf(const eepage::EepromPage& fields, const char* label) {
    for (size_t i = 0; i < fields.Spec().fields.size(); ++i)
        if (auto* check = dynamic_cast<wxCheckBox*>(fields.FieldControl(i)); check && check->GetLabel() == label)
            return check;
    ADD_FAILURE() << "no check box \"" << label << "\"";
    return nullptr;
}

// The KB23 combo boxes, by their place in member order.
constexpr size_t kRegion = 4, kBehavior = 20, kPreemption = 21, kPmDataWord = 29;

// One page created by the frame's binding in a notebook of a shown frame, as the frame does;
// the frame holds the whole page.
template <class Page>
class PageHost {
public:
    explicit PageHost(int number) : m_binding(*PageRow(number).binding) {
        m_frame = new wxFrame(nullptr, wxID_ANY, "page", wxDefaultPosition, wxSize(1200, 1000));
        m_book = new wxNotebook(m_frame, wxID_ANY);
        m_book->AddPage(new wxPanel(m_book, wxID_ANY), "Other");
        m_page = static_cast<Page*>(
            m_binding.create(m_book, PageRow(number).windowId, wxDefaultPosition, wxSize(300, -1), wxTAB_TRAVERSAL));
        m_book->AddPage(m_page, "EEPROM", true);
        uitest::ShowAndWait(m_frame);
    }
    ~PageHost() { m_frame->Destroy(); }

    void Show(Image& image) { m_binding.showEEPROM(m_page, m_record, image.data()); }
    CollectResult Collect(Image& image) { return m_binding.collectEEPROM(m_page, m_record, image.data()); }
    void LoadDefault(Image& image) { m_binding.loadDefaultEEPROM(m_page, 0x1C3A, 0x5C23, image.data()); }
    const eepage::EepromPage& Fields() const { return m_page->Fields(); }
    Shown Texts() const { return ShownBy(Fields(), Fields().Spec().fields.size()); }
    Page* Panel() const { return m_page; }

private:
    const PageBinding& m_binding;
    DeviceRecord m_record;
    wxFrame* m_frame;
    wxNotebook* m_book;
    Page* m_page;
};

using KB23Host = PageHost<wxPanelEEPROMKB23>;
using KB39Host = PageHost<wxPanelEEPROMKB39>;

TEST(EepromPageKB, DefaultContentIsCopiedForItsLengthAndShown) {
    struct Case {
        const char* name;
        std::function<Shown(Image&)> loadDefault;
        const Words& words;
        size_t length;
        const Shown& shown;
    } cases[] = {
        {"KB23", [](Image& image) { KB23Host host(kPageEepromKB23); host.LoadDefault(image); return host.Texts(); },
         kKB23DefaultWords, 0x110, kKB23Defaults},
        {"KB39", [](Image& image) { KB39Host host(kPageEepromKB39); host.LoadDefault(image); return host.Texts(); },
         kKB39DefaultWords, 0x100, kKB39Defaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image image;
        image.fill(0xFF);  // after "Clear Content"
        EXPECT_EQ(c.loadDefault(image), c.shown);
        std::vector<uint8_t> want = Content(c.words, c.length);
        want.resize(512, 0xFF);  // the rest keeps its bytes
        EXPECT_EQ(std::vector<uint8_t>(image.begin(), image.end()), want);
    }
}

TEST(EepromPageKB23, EachCheckBoxFollowsItsOwnBitAlone) {
    KB23Host host(kPageEepromKB23);
    for (const CheckBit& c : kChecks) {
        SCOPED_TRACE(c.label);
        Image image{};
        image[c.byte] = uint8_t(1u << c.bit);
        host.Show(image);
        for (const CheckBit& other : kChecks) {
            if (wxCheckBox* check = CheckOf(host.Fields(), other.label)) {
                EXPECT_EQ(check->GetValue(), &other == &c) << other.label;
            }
        }
        // Collected over ones: of the bits the controls show, its bit alone stays 1 in its
        // byte; the bits no control shows keep their ones.
        Image collected;
        collected.fill(0xFF);
        ASSERT_TRUE(host.Collect(collected));
        EXPECT_EQ(collected[c.byte], uint8_t(~ShownBits(c.byte) | image[c.byte]));
    }
}

TEST(EepromPageKB23, BitFieldBytesShowTheirValueAndWriteBackOnlyWhatTheControlsShow) {
    struct Case {
        unsigned byte;
        uint8_t value;
        size_t combo;        // the combo box of the byte, or SIZE_MAX
        const char* choice;  // what it shows
        const char* picked;  // a choice the user picks then (null: none)
        uint8_t collected;   // the byte collected after the pick (without one: the value itself)
    } cases[] = {
        {0x02, 0x00, kRegion, "Stop at 02h", nullptr, 0},
        {0x02, 0x02, kRegion, "Stop at 04h", nullptr, 0},
        {0x02, 0x06, kRegion, "Stop at 07h", nullptr, 0},
        {0x02, 0x0E, kRegion, "Stop at 11h", nullptr, 0},
        {0x02, 0x1E, kRegion, "Autoload All", nullptr, 0},
        // Codes no choice stands for are shown as they are and kept...
        {0x02, 0x04, kRegion, "Code 2 (bits 4:1)", nullptr, 0},
        {0x02, 0x08, kRegion, "Code 4 (bits 4:1)", nullptr, 0},
        {0x02, 0x0A, kRegion, "Code 5 (bits 4:1)", nullptr, 0},
        {0x02, 0x1C, kRegion, "Code 14 (bits 4:1)", nullptr, 0},
        // ... until the user picks a choice, which writes its bits and keeps the others.
        {0x02, 0xE9, kRegion, "Code 4 (bits 4:1)", "Autoload All", 0xFF},
        {0x02, 0xE9, kRegion, "Code 4 (bits 4:1)", "Stop at 04h", 0xE3},
        // Bits no control shows (02h bits 0 and 7:5, 09h bit 1, 0Fh bits 3:0) keep their value.
        {0x02, 0x0F, kRegion, "Stop at 11h", nullptr, 0},
        {0x02, 0xE1, kRegion, "Stop at 02h", nullptr, 0},
        {0x09, 0x20, kBehavior, "3 DTR", nullptr, 0},
        {0x09, 0x40, kBehavior, "2 DTR", nullptr, 0},
        {0x09, 0x62, kBehavior, "None", "4 DTR", 0x02},
        {0x0F, 0x35, kPreemption, "4 clock", nullptr, 0},
        {0x0F, 0x70, kPreemption, "64 clock", nullptr, 0},
        // "Off" stands for bit 7 alone: the time in bits 6:4 stays as it was.
        {0x0F, 0x9A, kPreemption, "Off", nullptr, 0},
        {0x0F, 0xA0, kPreemption, "Off", nullptr, 0},
        {0x0F, 0x35, kPreemption, "4 clock", "Off", 0xB5},
        {0x0F, 0x9A, kPreemption, "Off", "64 clock", 0x7A},
        {0x0F, 0x0F, kPreemption, "0 clock", nullptr, 0},
        // The check-box bytes: 03h 7:5, 08h 6:4, 0Eh 7:5 keep their value.
        {0x03, 0xE3, SIZE_MAX, nullptr, nullptr, 0},
        {0x08, 0x7A, SIZE_MAX, nullptr, nullptr, 0},
        {0x0E, 0xF0, SIZE_MAX, nullptr, nullptr, 0},
    };
    KB23Host host(kPageEepromKB23);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "byte " << std::hex << c.byte << " = " << unsigned(c.value));
        Image image = RandomImage(c.byte * 256 + c.value);
        image[c.byte] = c.value;
        host.Show(image);
        if (c.combo != SIZE_MAX) {
            wxComboBox* combo = ComboOf(host.Fields(), c.combo);
            EXPECT_EQ(combo->GetStringSelection(), c.choice);
            if (c.picked) {
                ASSERT_NE(combo->FindString(c.picked), wxNOT_FOUND);
                combo->SetSelection(combo->FindString(c.picked));
            }
        }
        Image collected = image;
        ASSERT_TRUE(host.Collect(collected));
        Image want = image;
        if (c.picked) want[c.byte] = c.collected;
        EXPECT_EQ(collected, want);
    }
    // The entry of a value no choice stands for goes with the next show.
    Image image = RandomImage(7);
    image[0x02] = 0x08;
    host.Show(image);
    EXPECT_EQ(ComboOf(host.Fields(), kRegion)->GetCount(), 6u);
    image[0x02] = 0x1E;
    host.Show(image);
    EXPECT_EQ(ComboOf(host.Fields(), kRegion)->GetCount(), 5u);
    EXPECT_EQ(ComboOf(host.Fields(), kRegion)->GetStringSelection(), "Autoload All");
}

TEST(EepromPageKB23, ShowThenCollectChangesNothing) {
    KB23Host host(kPageEepromKB23);
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        Image image = RandomImage(seed);
        host.Show(image);
        Image collected = image;
        ASSERT_TRUE(host.Collect(collected));
        EXPECT_EQ(collected, image) << "seed " << seed;
        // The page reads only 02h to 15h: other bytes change nothing it shows.
        Shown shown = host.Texts();
        Image other = image;
        for (unsigned i = 0; i < kEepromImageSize; ++i)
            if (i < 0x02 || i > 0x15 || i == 0x12) other[i] = uint8_t(~other[i]);
        host.Show(other);
        EXPECT_EQ(host.Texts(), shown);
    }
    // After "Clear Content".
    Image blank;
    blank.fill(0xFF);
    host.Show(blank);
    EXPECT_EQ(host.Texts(), (Shown{"FFFF", "FFFF", "FFFF", "FFFF", "Autoload All", "1", "1", "1", "1", "1", "1", "1",
                                   "1",    "1",    "1",    "1",    "1",            "1", "1", "1", "None", "Off", "1",
                                   "1",    "1",    "1",    "1",    "FFFF",         "FF", "FFFF"}));
    ASSERT_TRUE(host.Collect(blank));
    for (unsigned offset = 0; offset < kEepromImageSize; ++offset) ASSERT_EQ(blank[offset], 0xFF) << std::hex << offset;
}

TEST(EepromPageKB23, AComboBoxWithoutAChoiceOrABoxWithoutANumberStopsTheCollect) {
    KB23Host host(kPageEepromKB23);
    Image image = RandomImage(5);
    const Image before = image;
    // Built and never shown: no combo box has a choice yet.
    CollectResult result = host.Collect(image);
    EXPECT_EQ(result.fault, CollectResult::Fault::NoChoice);
    EXPECT_EQ(result.field, "Region Enable");
    EXPECT_EQ(image, before);

    struct Case {
        size_t combo;
        const char* name;
    } combos[] = {{kRegion, "Region Enable"},
                  {kBehavior, "Bridge behavior"},
                  {kPreemption, "Secondary Bus Arbiter Pre-emption Control"}};
    for (const Case& c : combos) {
        host.Show(image);
        ComboOf(host.Fields(), c.combo)->SetSelection(wxNOT_FOUND);
        result = host.Collect(image);
        EXPECT_EQ(result.fault, CollectResult::Fault::NoChoice) << c.name;
        EXPECT_EQ(result.field, c.name);
        EXPECT_EQ(image, before) << c.name << ": nothing is collected, byte 09h keeps its bits";
    }

    // The plain box of the second power-management data word takes any key.
    host.Show(image);
    wxTextCtrl* word = BoxOf(host.Fields(), kPmDataWord);
    word->ChangeValue("-1");
    ASSERT_TRUE(host.Collect(image));
    EXPECT_EQ(image[0x14], 0xFF);
    EXPECT_EQ(image[0x15], 0xFF);
    word->ChangeValue("");
    ASSERT_TRUE(host.Collect(image));
    EXPECT_EQ(image[0x14], 0x00);
    EXPECT_EQ(image[0x15], 0x00);
    Image kept = image;
    word->ChangeValue("0C6X");
    result = host.Collect(image);
    EXPECT_EQ(result.fault, CollectResult::Fault::NotHexadecimal);
    EXPECT_EQ(result.field, "Power Management Data");
    EXPECT_EQ(image, kept);
}

TEST(EepromPageKB39, CollectWritesItsPackedFieldsAnd0006At02h) {
    KB39Host host(kPageEepromKB39);
    // Shown from A, collected over B = ~A: the fields' bytes come from A, 02h-03h are 06h 00h,
    // and 00h-01h, 08h, 0Eh-0Fh and 2Ch onward stay B.
    for (unsigned seed : {1u, 2u}) {
        Image a = RandomImage(seed);
        Image b;
        for (size_t i = 0; i < b.size(); ++i) b[i] = uint8_t(~a[i]);
        host.Show(a);
        ASSERT_TRUE(host.Collect(b));
        for (unsigned i = 0; i < kEepromImageSize; ++i) {
            bool field = (i >= 0x04 && i <= 0x2B) && i != 0x08 && i != 0x0E && i != 0x0F;
            uint8_t want = i == 0x02 ? 0x06 : i == 0x03 ? 0x00 : field ? a[i] : uint8_t(~a[i]);
            EXPECT_EQ(b[i], want) << "byte " << std::hex << i;
        }
    }
}

TEST(EepromPageKB39, PackedFieldsShowAndCollectLittleEndianAtTheirOffsets) {
    KB39Host host(kPageEepromKB39);
    // Shown: 09h-0Ch = 00h 04h 06h 01h is class code 060400 and header type 01.
    Image image{};
    image[0x09] = 0x00;
    image[0x0A] = 0x04;
    image[0x0B] = 0x06;
    image[0x0C] = 0x01;
    host.Show(image);
    EXPECT_EQ(BoxOf(host.Fields(), 2)->GetValue(), "060400");
    EXPECT_EQ(BoxOf(host.Fields(), 3)->GetValue(), "01");

    struct Case {
        size_t field;
        const char* text;
        unsigned offset;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {2, "060400", 0x09, {0x00, 0x04, 0x06}},         // the three-byte class code; 0Ch is not its
        {9, "1234", 0x15, {0x34, 0x12}},                  // a word at an odd offset
        {11, "89ABCDEF", 0x19, {0xEF, 0xCD, 0xAB, 0x89}}, // a dword at an odd offset
        {16, "0601", 0x27, {0x01, 0x06}},
        {18, "7F", 0x2B, {0x7F}},
        {2, "", 0x09, {0x00, 0x00, 0x00}},                // emptied: 0 at the field's width
        {12, "", 0x1D, {0x00, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "field " << c.field << " '" << c.text << "'");
        Image shown = RandomImage(unsigned(c.field));
        host.Show(shown);
        BoxOf(host.Fields(), c.field)->ChangeValue(c.text);
        Image collected = shown;
        ASSERT_TRUE(host.Collect(collected));
        for (unsigned i = 0; i < kEepromImageSize; ++i) {
            uint8_t want = i == 0x02 ? 0x06 : i == 0x03 ? 0x00 : shown[i];
            if (i >= c.offset && i < c.offset + c.bytes.size()) want = c.bytes[i - c.offset];
            EXPECT_EQ(collected[i], want) << "byte " << std::hex << i;
        }
    }
}

// The labels, check boxes and combo boxes of both pages show their whole text at the page's
// own size.
TEST(EepromPageKB, EveryTextIsShownWhole) {
    auto check = [](wxWindow* page) {
        page->SetSize(page->GetBestSize());
        page->Layout();
        std::vector<wxWindow*> windows(page->GetChildren().begin(), page->GetChildren().end());
        for (size_t i = 0; i < windows.size(); ++i) {
            for (wxWindow* child : windows[i]->GetChildren()) windows.push_back(child);  // inside the groups
            wxWindow* window = windows[i];
            if (!dynamic_cast<wxStaticText*>(window) && !dynamic_cast<wxCheckBox*>(window) &&
                !dynamic_cast<wxComboBox*>(window))
                continue;
            SCOPED_TRACE(window->GetLabel().ToStdString());
            EXPECT_GE(window->GetSize().x, window->GetBestSize().x);
            EXPECT_GE(window->GetSize().y, window->GetBestSize().y);
        }
    };
    {
        KB23Host host(kPageEepromKB23);
        check(host.Panel());
    }
    KB39Host host(kPageEepromKB39);
    check(host.Panel());
}

// ---- Through the main window on the demo machine ----

const machine::Bdf kKB23Bdf{0x03, 0x00, 0};
constexpr unsigned kKB23Length = 0x16;  // the bytes the catalogue gives the KB-23's EEPROM

bool InNotebook(frametest::FrameRun& run, wxWindow* page) {
    std::vector<wxWindow*> pages = run.Pages();
    return std::find(pages.begin(), pages.end(), page) != pages.end();
}

// Selects the KB-23 bridge of the demo machine; its page and its chip.
struct KB23OnDemo {
    testsupport::TempDir state;
    frametest::FrameRun run{frametest::DemoMachine(state.Path())};
    std::shared_ptr<machine::SimEeprom> chip = machine::FindEeprom(run.Machine(), kKB23Bdf);
    wxPanelEEPROMKB23* page = static_cast<wxPanelEEPROMKB23*>(run.frame->Page(kPageEepromKB23));

    bool Select() {
        if (!chip || !page || run.Select("03:00:0") < 0) return false;
        return InNotebook(run, page);
    }
    const eepage::EepromPage& Fields() const { return page->Fields(); }
};

TEST(EepromPageKB23OnTheDemoMachine, SelectingTheBridgeShowsWhatItsChipHolds) {
    KB23OnDemo demo;
    ASSERT_TRUE(demo.Select());
    // The board maker's content of machines/eeprom/kb23.txt.
    const Shown programmed = {"1C3A", "5C23", "1C3A", "A023", "Autoload All",
                              "1", "1", "1", "1", "0",
                              "1", "1", "1", "1", "1",
                              "1", "0", "0", "1", "0",
                              "3 DTR", "2 clock",
                              "1", "0", "1", "0", "0",
                              "4602", "01", "0C4A"};
    EXPECT_EQ(ShownBy(demo.Fields(), 30), programmed);
    EXPECT_NE(programmed, kKB23Defaults) << "\"Read\" and \"Load Default Content\" differ visibly";
    EXPECT_TRUE(std::equal(ep, ep + kKB23Length, demo.chip->Contents().begin()));
}

TEST(EepromPageKB23OnTheDemoMachine, DefaultsProgrammedReachTheChipExactly) {
    KB23OnDemo demo;
    ASSERT_TRUE(demo.Select());
    std::vector<uint8_t> before = demo.chip->Contents();
    demo.run.Menu(ID_MENU_LOAD_DEFAULT_CONTENT);
    EXPECT_EQ(demo.run.Status(), "Done");
    EXPECT_EQ(ShownBy(demo.Fields(), 30), kKB23Defaults);
    demo.run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(demo.run.Status(), "Programming OK");
    // The catalogue's 16h bytes are programmed: the signature and the defaults; the rest of
    // the part keeps what it held.
    std::vector<uint8_t> want = before;
    std::vector<uint8_t> defaults = Content(kKB23DefaultWords, kKB23Length);
    std::copy(defaults.begin(), defaults.end(), want.begin());
    EXPECT_EQ(demo.chip->Contents(), want);
    EXPECT_EQ(demo.chip->Word(0x00), 0x1516);
}

TEST(EepromPageKB23OnTheDemoMachine, AnEditOfEachKindChangesExactlyItsBytes) {
    KB23OnDemo demo;
    ASSERT_TRUE(demo.Select());
    const eepage::EepromPage& fields = demo.Fields();
    struct Case {
        const char* what;
        std::function<void()> edit;
        std::vector<std::pair<unsigned, uint8_t>> bytes;  // what the chip then holds there
    } cases[] = {
        {"hex box SSVID", [&] { BoxOf(fields, 2)->ChangeValue("1234"); }, {{0x04, 0x34}, {0x05, 0x12}}},
        {"hex box of one byte", [&] { BoxOf(fields, 28)->ChangeValue("7"); }, {{0x13, 0x07}}},
        {"plain box", [&] { BoxOf(fields, kPmDataWord)->ChangeValue("0c4b"); }, {{0x14, 0x4B}, {0x15, 0x0C}}},
        {"check box on", [&] { CheckOf(fields, "S_CLKOUT[4]")->SetValue(true); }, {{0x03, 0x1F}}},
        {"check box off", [&] { CheckOf(fields, "Bridge port")->SetValue(false); }, {{0x08, 0x0F}}},
        {"combo box of two bits", [&] { ComboOf(fields, kBehavior)->SetStringSelection("None"); }, {{0x09, 0x71}}},
        // "Off" stands for bit 7: the 2-clock time in bits 6:4 stays.
        {"combo box of a byte", [&] { ComboOf(fields, kPreemption)->SetStringSelection("Off"); }, {{0x0F, 0xA0}}},
        {"region", [&] { ComboOf(fields, kRegion)->SetStringSelection("Stop at 07h"); }, {{0x02, 0x06}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> want = demo.chip->Contents();
        std::vector<uint32_t> words;
        for (auto [offset, value] : c.bytes) {
            want[offset] = value;
            if (words.empty() || words.back() != (offset & ~1u)) words.push_back(offset & ~1u);
        }
        demo.chip->Stats().writtenAddresses.clear();
        c.edit();
        demo.run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(demo.run.Status(), "Programming OK");
        EXPECT_EQ(demo.chip->Contents(), want);
        EXPECT_EQ(demo.chip->Stats().writtenAddresses, words) << "only the words of the edit are written";
    }
}

// A chip with every bit of the page's bytes set, and one with every bit clear: "Program"
// without an edit writes nothing and "Save EEPROM File" saves what the chip holds, bits no
// control shows and a region code no choice stands for included; a check box changed
// changes its bit alone.
TEST(EepromPageKB23OnTheDemoMachine, APageWritesBackOnlyWhatItShows) {
    for (uint8_t fill : {uint8_t(0xFF), uint8_t(0x00), uint8_t(0x08)}) {
        SCOPED_TRACE(testing::Message() << "every byte " << unsigned(fill));
        KB23OnDemo demo;
        ASSERT_TRUE(demo.chip);
        std::vector<uint8_t> content = demo.chip->Contents();
        std::fill(content.begin(), content.begin() + kKB23Length, fill);
        demo.chip->SetContents(content);
        ASSERT_TRUE(demo.Select());
        if (fill == 0x08) {
            EXPECT_EQ(ComboOf(demo.Fields(), kRegion)->GetStringSelection(), "Code 4 (bits 4:1)");
        }

        demo.chip->Stats().writtenAddresses.clear();
        demo.run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(demo.run.Status(), "Programming OK; nothing needed writing");
        EXPECT_EQ(demo.chip->Contents(), content);
        EXPECT_TRUE(demo.chip->Stats().writtenAddresses.empty());

        const std::string path = demo.state.Path() + "/kb23.txt";
        {
            frametest::DialogAnswer answer(path);
            demo.run.Menu(ID_MENU_SAVE_EEPROM_FILE);
        }
        unsigned char saved[kEepromImageSize] = {};
        EepromFileParse parsed = ParseEepromFile(frametest::ReadFile(path), saved);
        ASSERT_TRUE(parsed.loaded) << parsed.fault;
        EXPECT_EQ(std::vector<uint8_t>(saved, saved + parsed.stored),
                  std::vector<uint8_t>(content.begin(), content.begin() + kKB23Length));

        wxCheckBox* clock2 = CheckOf(demo.Fields(), "S_CLKOUT[2]");
        clock2->SetValue(!clock2->GetValue());
        demo.run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(demo.run.Status(), "Programming OK");
        std::vector<uint8_t> want = content;
        want[0x03] ^= 0x04;
        EXPECT_EQ(demo.chip->Contents(), want);
        EXPECT_EQ(demo.chip->Stats().writtenAddresses, std::vector<uint32_t>{0x02});
    }
}

TEST(EepromPageKB23OnTheDemoMachine, AComboBoxWithoutAChoiceStopsProgramAndNothingIsWritten) {
    KB23OnDemo demo;
    ASSERT_TRUE(demo.Select());
    std::vector<uint8_t> before = demo.chip->Contents();
    uint64_t writes = demo.chip->Stats().writes;
    Image image;
    std::copy(std::begin(ep), std::end(ep), image.begin());
    ComboOf(demo.Fields(), kBehavior)->SetSelection(wxNOT_FOUND);
    demo.run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(demo.run.Status(), "Programming fail: \"Bridge behavior\" has no choice selected; nothing written");
    EXPECT_EQ(demo.chip->Stats().writes, writes);
    EXPECT_EQ(demo.chip->Contents(), before);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), std::begin(ep))) << "ep is left as it was";
}

TEST(EepromPageKB39OnTheDemoMachine, ShowsEditsDefaultsAndKeepsFilesButProgrammingFails) {
    testsupport::TempDir state;
    frametest::FrameRun run(frametest::DemoMachine(state.Path()));
    auto* page = static_cast<wxPanelEEPROMKB39*>(run.frame->Page(kPageEepromKB39));
    ASSERT_TRUE(page);
    ASSERT_GE(run.Select("05:01:0"), 0);
    ASSERT_TRUE(InNotebook(run, page));
    EXPECT_TRUE(run.Enabled(ID_MENU_LOAD_DEFAULT_CONTENT));
    EXPECT_TRUE(run.Enabled(ID_MENU_PROGRAM_EEPROM));

    run.Menu(ID_MENU_LOAD_DEFAULT_CONTENT);
    EXPECT_EQ(run.Status(), "Done");
    EXPECT_EQ(ShownBy(page->Fields(), 19), kKB39Defaults);
    std::vector<uint8_t> want = Content(kKB39DefaultWords, 512);
    EXPECT_TRUE(std::equal(want.begin(), want.end(), std::begin(ep)));

    // An edit, then "Program": the page is collected into the image, and with no protocol for
    // the bridge nothing reaches configuration space.
    BoxOf(page->Fields(), 3)->ChangeValue("81");  // "Header Type"
    ep[0x02] = 0x55;
    run.Machine().SetLogging(true);
    run.Machine().ClearLog();
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(), "Programming fail: the program has no EEPROM protocol for this function; nothing written");
    EXPECT_EQ(ep[0x0C], 0x81);
    EXPECT_EQ(ep[0x02], 0x06);
    EXPECT_EQ(ep[0x03], 0x00);
    for (const machine::ConfigAccess& access : run.Machine().Log())
        EXPECT_FALSE(access.write) << "a configuration write at " << std::hex << access.offset;
    run.Machine().SetLogging(false);

    // Saved, cleared and loaded again, the page shows what was saved.
    std::string path = state.Path() + "/kb39.txt";
    Shown saved = ShownBy(page->Fields(), 19);
    {
        frametest::DialogAnswer answer(path);
        run.Menu(ID_MENU_SAVE_EEPROM_FILE);
    }
    run.Menu(ID_MENU_CLEAR_EEPROM);
    EXPECT_EQ(BoxOf(page->Fields(), 0)->GetValue(), "FFFF");
    {
        frametest::DialogAnswer answer(path);
        run.Menu(ID_MENU_LOAD_EEPROM_FILE);
    }
    EXPECT_EQ(ShownBy(page->Fields(), 19), saved);
}

}  // namespace
