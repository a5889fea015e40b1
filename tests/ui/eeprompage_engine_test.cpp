// The EEPROM page engine: the strict reading of box texts, and, on a small fixture page of
// real controls, the parts that the UART pages do not use: per-port grids whose columns
// follow the device, bytes of bit fields rebuilt from check and combo boxes, a field layout
// chosen at each call, and default content copied into the image.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <array>
#include <cstring>
#include <functional>
#include <string_view>

#include "controls/hextextctrl.h"
#include "pages/eeprom/engine/eeprom_page.h"
#include "pages/eeprom/engine/hex_strict.h"

namespace {

using namespace eepage;
using Image = std::array<unsigned char, 512>;

TEST(EepromPageEngine, StrictReadingTakesOnlyAWholeNumberOf32Bits) {
    struct Case {
        std::string_view text;
        bool ok;
        uint32_t value;
    } cases[] = {
        {"1F", true, 0x1F},          {"1f", true, 0x1F},          {"0x1F", true, 0x1F},
        {"0X1f", true, 0x1F},        {" 1F", true, 0x1F},         {"\t\n\r\v\f1F", true, 0x1F},
        {"0", true, 0},              {"00000000001", true, 1},    {"FFFFFFFF", true, 0xFFFFFFFF},
        {"-1", true, 0xFFFFFFFF},    {"+a", true, 0xA},           {"-FFFFFFFF", true, 1},
        {"-0x10", true, 0xFFFFFFF0},
        {"", false, 0},              {" ", false, 0},             {"12G", false, 0},
        {"12G4", false, 0},          {"1F ", false, 0},           {"1 2", false, 0},
        {"xyz", false, 0},           {"0x", false, 0},            {"0xG", false, 0},
        {"-", false, 0},             {"- 1", false, 0},           {"+-1", false, 0},
        {"0x-1", false, 0},          {"0x0x1", false, 0},         {"100000000", false, 0},
        {"-100000000", false, 0},    {"FFFFFFFFF", false, 0},     {std::string_view("12\0", 3), false, 0},
        {"\xEF\xBC\x91", false, 0},  // a full-width digit one
    };
    for (const Case& c : cases) {
        uint32_t value = 0xDEADBEEF;
        EXPECT_EQ(ReadHexStrict(c.text, &value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : 0xDEADBEEF) << '"' << c.text << '"';
    }
}

// The fixture page: a hex field, a check box and a combo box sharing byte 10h with another
// check box, a three-port grid (the third port live for device 3 only), a second layout
// whose first field is four bytes shown with "%04X", a fixed word and default content.
int g_variant = 0;
int LivePorts(uint16_t deviceId) { return deviceId == 3 ? 3 : 2; }

const Choice kChoices[] = {
    {"zero", 0x00, 0x06}, {"one", 0x02, 0x06}, {"three", 0x06, 0x06}, {"other", 0x00, 0x00},
};
const Field kFields[] = {
    {"Word", 0x02, 2, Kind::Hex, 100},
    {"Low bit", 0x10, 1, Kind::Check, 101, 0, -1, 0, 0},
    {"Mode", 0x10, 1, Kind::Choice, 102, 0, 120, 0, 0, kChoices},
    {"High bit", 0x10, 1, Kind::Check, 103, 0, -1, 0, 7},
};
const Field kWideFields[] = {
    {"Wide (04h)", 0x04, 4, Kind::Hex, 100, 0, 0, 4},
    kFields[1], kFields[2], kFields[3],
};
const std::span<const Field> kVariants[] = {kFields, kWideFields};
const GridRow kRows[] = {
    {"Row A", 2, {0x20, 0x22, 0x24}, 0, 0b001},  // port 0 never enabled
    {"Row B", 1, {0x30, 0x32, 0x34}, 1},
    {"Row C", 2, {kNoField, 0x40, 0x42}, 2},     // port 0 stands for no field
};
const char* const kHeadings[] = {"Port 0", "Port 1", "Port 2"};
const Grid kGrids[] = {{
    .rows = kRows,
    .ports = 3,
    .idBase = {200, 300, 400},
    .headings = kHeadings,
    .labelWidth = 150,
    .headingWidth = 36,
    .boxWidth = {0, 18, 36, 0, 0},
    .spacer = "  ",
    .spacerWidth = 10,
    .livePorts = LivePorts,
}};
const Item kLayout[] = {
    {.op = Op::VBox},
    {.op = Op::Row, .field = 0},
    {.op = Op::Group},
    {.op = Op::Control, .field = 1},
    {.op = Op::Control, .field = 2},
    {.op = Op::Control, .field = 3},
    {.op = Op::End},
    {.op = Op::VBox},
    {.op = Op::Grid, .field = 0},
    {.op = Op::End},
    {.op = Op::End},
};
const FixedBytes kFixed[] = {{0x00, {0x16, 0x15}, 2}};
const uint8_t kDefaultBytes[] = {0x16, 0x15, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
const IdPlace kIds[] = {{0x02, IdSource::VendorId}, {0x06, IdSource::DeviceId}};
void Adjust(uint16_t, uint16_t deviceId, uint8_t* content) { content[0x10] = deviceId == 3 ? 0x87 : 0x02; }
const PageSpec kSpec = {
    .className = "fixture",
    .caption = "EEPROM",
    .tooltip = true,
    .fields = kFields,
    .grids = kGrids,
    .layout = kLayout,
    .fixed = kFixed,
    .defaults = {.bytes = kDefaultBytes, .ids = kIds, .adjust = Adjust, .copyLength = 8},
    .variants = kVariants,
    .variant = [] { return g_variant; },
};

class EepromPageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        g_variant = 0;
        m_frame = new wxFrame(nullptr, wxID_ANY, "fixture", wxDefaultPosition, wxSize(830, 550));
        m_panel = new wxPanel(m_frame, wxID_ANY);
        m_page.Build(m_panel, kSpec);
        m_frame->Show();
    }
    void TearDown() override { m_frame->Destroy(); }

    wxTextCtrl* Cell(size_t row, size_t port) { return dynamic_cast<wxTextCtrl*>(m_page.GridControl(0, row, port)); }
    bool HasLabel(const wxString& text) {
        for (wxWindow* child : m_panel->GetChildren())
            if (auto* label = dynamic_cast<wxStaticText*>(child); label && label->GetLabel() == text) return true;
        return false;
    }
    wxTextCtrl* Word() { return dynamic_cast<wxTextCtrl*>(m_page.FieldControl(0)); }

    wxFrame* m_frame = nullptr;
    wxPanel* m_panel = nullptr;
    EepromPage m_page;
};

TEST_F(EepromPageFixture, GridColumnsFollowTheDevice) {
    EXPECT_FALSE(Cell(0, 0)->IsEnabled()) << "disabled from the build on";
    EXPECT_EQ(m_page.GridControl(0, 1, 2)->GetId(), 401);
    Image image{};
    for (unsigned i = 0; i < 512; ++i) image[i] = static_cast<unsigned char>(i * 7 + 1);

    // Device 3 has three ports: every box with a field is shown; port 0 of row A stays off.
    m_page.Show(3, image.data());
    EXPECT_EQ(Cell(0, 2)->GetValue(), "04FD");  // bytes 24h (FDh) and 25h (04h)
    EXPECT_EQ(Cell(1, 1)->GetValue(), "5F");    // byte 32h
    EXPECT_TRUE(Cell(0, 2)->IsEnabled());
    EXPECT_FALSE(Cell(0, 0)->IsEnabled());
    EXPECT_FALSE(Cell(2, 0)->IsEnabled());
    EXPECT_EQ(Cell(2, 0)->GetValue(), "0000") << "a box without a field keeps its text";

    // Device 2 lacks port 2: that column is disabled, keeps its text, and a collect neither
    // reads it (its text may be anything) nor writes its bytes.
    Cell(0, 2)->ChangeValue("not a number");
    m_page.Show(2, image.data());
    EXPECT_FALSE(Cell(0, 2)->IsEnabled());
    EXPECT_EQ(Cell(0, 2)->GetValue(), "not a number");
    Image collected = image;
    collected[0x24] = collected[0x25] = collected[0x34] = collected[0x42] = 0xEE;
    Cell(1, 0)->ChangeValue("ab");
    ASSERT_TRUE(m_page.Collect(2, collected.data()));
    EXPECT_EQ(collected[0x30], 0xAB);
    EXPECT_EQ(collected[0x24], 0xEE);
    EXPECT_EQ(collected[0x34], 0xEE);
    EXPECT_EQ(collected[0x42], 0xEE);
    EXPECT_EQ(collected[0x20], image[0x20]) << "the disabled port-0 box gives back what it shows";

    // Showing device 3 again refills and enables the column.
    m_page.Show(3, image.data());
    EXPECT_TRUE(Cell(0, 2)->IsEnabled());
    EXPECT_EQ(Cell(0, 2)->GetValue(), "04FD");
}

TEST_F(EepromPageFixture, BitFieldBytesAreRebuiltFromTheirControls) {
    auto* low = dynamic_cast<wxCheckBox*>(m_page.FieldControl(1));
    auto* mode = dynamic_cast<wxComboBox*>(m_page.FieldControl(2));
    auto* high = dynamic_cast<wxCheckBox*>(m_page.FieldControl(3));
    ASSERT_TRUE(low && mode && high);
    struct Case {
        uint8_t shown;
        bool low, high;
        const char* mode;
        uint8_t collected;  // bits that no control stands for are cleared
    } cases[] = {
        {0x00, false, false, "zero", 0x00}, {0x03, true, false, "one", 0x03},  {0x87, true, true, "three", 0x87},
        {0x7C, false, false, "other", 0x00}, {0xFF, true, true, "three", 0x87},
    };
    for (const Case& c : cases) {
        Image image{};
        image[0x10] = c.shown;
        image[0x11] = 0x5A;
        m_page.Show(0, image.data());
        EXPECT_EQ(low->GetValue(), c.low) << int(c.shown);
        EXPECT_EQ(high->GetValue(), c.high) << int(c.shown);
        EXPECT_EQ(mode->GetStringSelection(), c.mode) << int(c.shown);
        ASSERT_TRUE(m_page.Collect(0, image.data()));
        EXPECT_EQ(image[0x10], c.collected) << int(c.shown);
        EXPECT_EQ(image[0x11], 0x5A);
        EXPECT_EQ(image[0x00], 0x16) << "the fixed word";
        EXPECT_EQ(image[0x01], 0x15);
    }
}

TEST_F(EepromPageFixture, ARefusedCollectNamesTheFieldAndWhyAnEmptiedBoxCollectsZero) {
    auto* mode = dynamic_cast<wxComboBox*>(m_page.FieldControl(2));
    ASSERT_TRUE(mode);
    Image image{};
    for (unsigned i = 0; i < 512; ++i) image[i] = static_cast<unsigned char>(i * 3 + 5);
    m_page.Show(3, image.data());

    // Emptied boxes, a field's and a grid's, collect 0.
    Word()->ChangeValue("");
    Cell(1, 2)->ChangeValue("");
    Image collected = image;
    ASSERT_TRUE(m_page.Collect(3, collected.data()));
    EXPECT_EQ(ReadField(collected.data(), 0x02, 2), 0u);
    EXPECT_EQ(collected[0x34], 0x00);

    struct Case {
        const char* what;
        std::function<void()> spoil;
        wxWindow* control;
        CollectResult::Fault fault;
        const char* name;
    } cases[] = {
        {"a combo box without a selection", [&] { mode->SetSelection(wxNOT_FOUND); }, mode,
         CollectResult::Fault::NoChoice, "Mode"},
        {"a grid box", [&] { Cell(1, 2)->ChangeValue("zz"); }, Cell(1, 2), CollectResult::Fault::NotHexadecimal,
         "Row B, Port 2"},
        {"a field's box", [&] { Word()->ChangeValue("12G"); }, Word(), CollectResult::Fault::NotHexadecimal, "Word"},
    };
    for (const Case& c : cases) {
        m_page.Show(3, image.data());
        c.spoil();
        collected = image;
        CollectResult result = m_page.Collect(3, collected.data());
        EXPECT_FALSE(result) << c.what;
        EXPECT_EQ(result.fault, c.fault) << c.what;
        EXPECT_EQ(result.field, c.name) << c.what;
        EXPECT_EQ(collected, image) << c.what << ": nothing is half-collected";
        wxYield();
        EXPECT_EQ(wxWindow::FindFocus(), c.control) << c.what;
    }
}

TEST_F(EepromPageFixture, ALayoutChosenLaterNeverCutsAValue) {
    Image image{};
    image[0x04] = 0x78;
    image[0x05] = 0x56;
    image[0x06] = 0x34;
    image[0x07] = 0x12;
    g_variant = 1;  // the word box was built for four digits; the field now has eight
    m_page.Show(0, image.data());
    EXPECT_EQ(Word()->GetValue(), "12345678");
    EXPECT_GE(static_cast<wxHexTextCtrl*>(Word())->GetMaxLength(), 8u);
    image[0x06] = image[0x07] = 0;
    m_page.Show(0, image.data());
    EXPECT_EQ(Word()->GetValue(), "5678") << "shown with at least four digits";
    Image collected{};
    ASSERT_TRUE(m_page.Collect(0, collected.data()));
    EXPECT_EQ(ReadField(collected.data(), 0x04, 4), 0x5678u);
    EXPECT_EQ(ReadField(collected.data(), 0x02, 2), 0u) << "the first layout's field is not written";
    EXPECT_TRUE(HasLabel("Wide (04h)")) << "the label names the field of the layout in force";
    EXPECT_FALSE(HasLabel("Word"));
}

TEST_F(EepromPageFixture, DefaultsAreCopiedForTheirLengthAndShown) {
    Image image;
    image.fill(0xFF);
    m_page.LoadDefault(0x1C3A, 3, image.data());
    const uint8_t head[] = {0x16, 0x15, 0x3A, 0x1C, 0x00, 0x00, 0x03, 0x00};
    EXPECT_EQ(std::memcmp(image.data(), head, sizeof head), 0);
    EXPECT_EQ(image[0x08], 0xFF) << "only the first eight bytes are copied";
    EXPECT_EQ(image[0x10], 0xFF);
    EXPECT_EQ(Word()->GetValue(), "1C3A");
    EXPECT_EQ(dynamic_cast<wxComboBox*>(m_page.FieldControl(2))->GetStringSelection(), "three");
    EXPECT_EQ(m_page.DefaultContent(0x1C3A, 2)[0x10], 0x02) << "the adjusting hook sees the ids";
}

// A page whose table widths are far too small for this toolkit's font: rows of name labels in
// one column, and a grid of word and byte rows (with spacers) under a heading row.
const Field kNarrowFields[] = {
    {"A label much longer than its table width (02h)", 0x02, 2, Kind::Hex, 500},
    {"Short (04h)", 0x04, 2, Kind::Hex, 501},
};
const GridRow kNarrowRows[] = {
    {"Words of every port, with a long label (10h/12h/14h)", 2, {0x10, 0x12, 0x14}, 0},
    {"Capability&Data (20h/22h/24h)", 1, {0x20, 0x22, 0x24}, 1},
};
const char* const kWideHeadings[] = {"Port number 0", "P1", "Port 2"};
const Grid kNarrowGrids[] = {{
    .rows = kNarrowRows,
    .ports = 3,
    .idBase = {600, 700, 800},
    .headings = kWideHeadings,
    .labelWidth = 40,
    .headingWidth = 10,
    .boxWidth = {0, 4, 8, 0, 0},
    .spacer = "  ",
    .spacerWidth = 1,
}};
const Item kNarrowLayout[] = {
    {.op = Op::VBox},
    {.op = Op::Row, .field = 0, .width = 30},
    {.op = Op::Row, .field = 1, .width = 30},
    {.op = Op::Grid, .field = 0},
    {.op = Op::End},
};
const PageSpec kNarrowSpec = {
    .className = "narrow",
    .caption = nullptr,
    .tooltip = false,
    .fields = kNarrowFields,
    .grids = kNarrowGrids,
    .layout = kNarrowLayout,
    .fixed = {},
    .defaults = {},
};

TEST(EepromPageEngine, LabelsAreNeverCutAndGridColumnsLineUpUnderTheirHeadings) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "narrow", wxDefaultPosition, wxSize(830, 550));
    auto* panel = new wxPanel(frame, wxID_ANY);
    EepromPage page;
    page.Build(panel, kNarrowSpec);
    panel->GetSizer()->Fit(panel);
    frame->Show();
    wxYield();

    auto labelOf = [&](const wxString& text) -> wxStaticText* {
        for (wxWindow* child : panel->GetChildren())
            if (auto* label = dynamic_cast<wxStaticText*>(child); label && label->GetLabelText() == text) return label;
        return nullptr;
    };
    // Every text is shown whole; an ampersand is shown, not taken for a mnemonic.
    for (const char* text : {kNarrowFields[0].label, kNarrowFields[1].label, kNarrowRows[0].label,
                             "Capability&Data (20h/22h/24h)", "Port number 0", "P1", "Port 2"}) {
        wxStaticText* label = labelOf(text);
        ASSERT_TRUE(label) << text;
        EXPECT_GE(label->GetSize().x, label->GetTextExtent(text).x) << text;
    }
    // The boxes of a column of rows, and of a grid, start at one place.
    EXPECT_EQ(page.FieldControl(0)->GetPosition().x, page.FieldControl(1)->GetPosition().x);
    EXPECT_EQ(labelOf("Short (04h)")->GetSize().x, labelOf(kNarrowFields[0].label)->GetSize().x);
    const wxString headings[] = {"Port number 0", "P1", "Port 2"};
    for (size_t p = 0; p < 3; ++p) {
        // Heading and boxes have the borders 5 and 4 on each side.
        int column = labelOf(headings[p])->GetPosition().x - 5;
        for (size_t r = 0; r < 2; ++r)
            EXPECT_EQ(page.GridControl(0, r, p)->GetPosition().x - 4, column) << "row " << r << " port " << p;
        // Each box is still wide enough for its digits.
        for (size_t r = 0; r < 2; ++r) {
            auto* box = dynamic_cast<wxTextCtrl*>(page.GridControl(0, r, p));
            EXPECT_GE(box->GetSize().x, box->GetSizeFromTextSize(box->GetTextExtent(wxString('F', 4 / (r + 1))).x).x - 1);
        }
    }
    frame->Destroy();
}

}  // namespace
