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
#include <vector>

#include "controls/hextextctrl.h"
#include "pages/eeprom/engine/eeprom_page.h"
#include "pages/eeprom/engine/hex_strict.h"
#include "wait_support.h"

namespace {

using namespace eepage;
using Image = std::array<unsigned char, kEepromImageSize>;

TEST(EepromPageEngine, StrictReadingTakesOnlyAWholeNumber) {
    // `value`: what the number stands for in a four-byte field; `fits`: false where it is too
    // long for one.
    struct Case {
        std::string_view text;
        bool ok;
        uint32_t value;
        bool fits = true;
    } cases[] = {
        {"1F", true, 0x1F},          {"1f", true, 0x1F},          {"0x1F", true, 0x1F},
        {"0X1f", true, 0x1F},        {" 1F", true, 0x1F},         {"\t\n\r\v\f1F", true, 0x1F},
        {"0", true, 0},              {"00000000001", true, 1},    {"FFFFFFFF", true, 0xFFFFFFFF},
        {"-1", true, 0xFFFFFFFF},    {"+a", true, 0xA},           {"-FFFFFFFF", true, 1},
        {"-0x10", true, 0xFFFFFFF0}, {"-0", true, 0},             {"000000000FFFFFFFF", true, 0xFFFFFFFF},
        // Numbers beyond 32 bits are numbers, too long for any field, whatever their sign.
        {"100000000", true, 0, false},            {"-100000000", true, 0, false},
        {"FFFFFFFFF", true, 0, false},            {"123456789ABCDEF0123", true, 0, false},
        {"-FFFFFFFFFFFFFFFFFFFF", true, 0, false},
        {"", false, 0},              {" ", false, 0},             {"12G", false, 0},
        {"12G4", false, 0},          {"1F ", false, 0},           {"1 2", false, 0},
        {"xyz", false, 0},           {"0x", false, 0},            {"0xG", false, 0},
        {"-", false, 0},             {"- 1", false, 0},           {"+-1", false, 0},
        {"0x-1", false, 0},          {"0x0x1", false, 0},         {std::string_view("12\0", 3), false, 0},
        {"\xEF\xBC\x91", false, 0},  // a full-width digit one
    };
    for (const Case& c : cases) {
        HexNumber number{true, 0xDEADBEEF};
        EXPECT_EQ(ReadHexStrict(c.text, &number), c.ok) << '"' << c.text << '"';
        if (!c.ok) {
            EXPECT_TRUE(number.negative && number.magnitude == 0xDEADBEEF) << '"' << c.text << '"';
            continue;
        }
        uint32_t value = 0xDEADBEEF;
        EXPECT_EQ(HexNumberInField(number, 4, &value), c.fits) << '"' << c.text << '"';
        EXPECT_EQ(value, c.fits ? c.value : 0xDEADBEEF) << '"' << c.text << '"';
    }
}

TEST(EepromPageEngine, ANumberFitsAFieldByItsMagnitudeWhateverItsSign) {
    struct Case {
        std::string_view text;
        unsigned bytes;
        bool fits;
        uint32_t value;
    } cases[] = {
        {"FF", 1, true, 0xFF},      {"100", 1, false, 0},       {"-1", 1, true, 0xFF},
        {"-FF", 1, true, 0x01},     {"-100", 1, false, 0},      {"-0", 1, true, 0},
        {"0000FF", 1, true, 0xFF},  {"-000FF", 1, true, 0x01},
        {"FFFF", 2, true, 0xFFFF},  {"10000", 2, false, 0},     {"-1", 2, true, 0xFFFF},
        {"-FFFF", 2, true, 0x0001}, {"-10000", 2, false, 0},    {"-8000", 2, true, 0x8000},
        {"-1", 3, true, 0xFFFFFF},  {"-1000000", 3, false, 0},
    };
    for (const Case& c : cases) {
        HexNumber number;
        ASSERT_TRUE(ReadHexStrict(c.text, &number)) << '"' << c.text << '"';
        uint32_t value = 0xDEADBEEF;
        EXPECT_EQ(HexNumberInField(number, c.bytes, &value), c.fits) << '"' << c.text << "\" in " << c.bytes;
        EXPECT_EQ(value, c.fits ? c.value : 0xDEADBEEF) << '"' << c.text << "\" in " << c.bytes;
    }
}

// The fixture page: a hex field, a check box and a combo box sharing byte 10h with another
// check box, a three-port grid (the third port live for device 3 only), a second layout
// whose first field is four bytes shown with "%04X", a fixed word and default content.
int g_variant = 0;
std::vector<int> g_laidOut;  // the layouts the page was laid out in, in order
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
    {"Row B", 1, {0x30, 0x32, 0x34}, 1, 0, wxALL, wxLEFT | wxTOP},  // its own label and spacer flags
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
    .laidOut = [](int layout) { g_laidOut.push_back(layout); },
};

class EepromPageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        g_variant = 0;
        g_laidOut.clear();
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
    for (unsigned i = 0; i < kEepromImageSize; ++i) image[i] = static_cast<unsigned char>(i * 7 + 1);

    // Device 3 has three ports: every box with a field is shown; port 0 of row A stays off.
    m_page.Show(3, image.data());
    EXPECT_EQ(Cell(0, 2)->GetValue(), "04FD");  // bytes 24h (FDh) and 25h (04h)
    EXPECT_EQ(Cell(1, 1)->GetValue(), "5F");    // byte 32h
    EXPECT_TRUE(Cell(0, 2)->IsEnabled());
    EXPECT_FALSE(Cell(0, 0)->IsEnabled());
    EXPECT_FALSE(Cell(2, 0)->IsEnabled());
    EXPECT_EQ(Cell(2, 0)->GetValue(), "") << "a box without a field shows nothing";

    // Device 2 lacks port 2: that column is disabled and shows nothing of what device 3's image
    // put there, and a collect neither reads it (its text may be anything) nor writes its bytes.
    m_page.Show(2, image.data());
    EXPECT_FALSE(Cell(0, 2)->IsEnabled());
    EXPECT_EQ(Cell(0, 2)->GetValue(), "");
    EXPECT_EQ(Cell(1, 2)->GetValue(), "");
    Cell(0, 2)->ChangeValue("not a number");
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

TEST_F(EepromPageFixture, BitFieldControlsWriteBackTheirOwnBitsAlone) {
    auto* low = dynamic_cast<wxCheckBox*>(m_page.FieldControl(1));
    auto* mode = dynamic_cast<wxComboBox*>(m_page.FieldControl(2));
    auto* high = dynamic_cast<wxCheckBox*>(m_page.FieldControl(3));
    ASSERT_TRUE(low && mode && high);
    struct Case {
        uint8_t shown;
        bool low, high;
        const char* mode;
        uint8_t collected;  // bits that no control stands for keep their value
    } cases[] = {
        {0x00, false, false, "zero", 0x00}, {0x03, true, false, "one", 0x03},  {0x87, true, true, "three", 0x87},
        // The choice that takes what no other does writes its own value into the box's bits.
        {0x7C, false, false, "other", 0x78}, {0xFF, true, true, "three", 0xFF},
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

// The bits the page means whatever the chip holds: those the user edited since the last
// show, known from the edits (the text the box showed, typed again, too), and the fixed word.
// A collect that lays the page out anew keeps them; a show forgets them.
TEST_F(EepromPageFixture, TheBitsThePageMeansAreKnownFromTheEditsNotTheValues) {
    auto* low = dynamic_cast<wxCheckBox*>(m_page.FieldControl(1));
    auto* mode = dynamic_cast<wxComboBox*>(m_page.FieldControl(2));
    ASSERT_TRUE(low && mode);
    Image image;
    image.fill(0xFF);
    auto meant = [&] {
        Image bits{};
        m_page.MarkMeantBits(3, bits.data());
        return bits;
    };
    Image fixed{};
    fixed[0x00] = fixed[0x01] = 0xFF;
    m_page.Show(3, image.data());
    EXPECT_EQ(meant(), fixed) << "nothing edited: the fixed word alone";

    uitest::UserInput user;
    auto typeOver = [&](wxTextCtrl* box, const char* text) {
        uitest::FocusAndWait(box);
        box->SelectAll();
        user.Text(text);
        ASSERT_EQ(box->GetValue(), text);
    };
    typeOver(Word(), "FFFF");   // as shown
    typeOver(Cell(1, 1), "FF");  // byte 32h, as shown
    low->SetValue(false);        // a bit changed otherwise than by a show
    mode->SetSelection(0);
    Image want = fixed;
    want[0x02] = want[0x03] = want[0x32] = 0xFF;
    want[0x10] = 0x01 | 0x06;  // the check box's bit and the combo box's bits; bit 7 untouched
    EXPECT_EQ(meant(), want);

    // Laid out anew by a collect, the page keeps what the user edited in the earlier layout.
    g_variant = 1;
    ASSERT_TRUE(m_page.Collect(3, image.data()));
    EXPECT_TRUE(HasLabel("Wide (04h)"));
    EXPECT_EQ(meant(), want);

    m_page.Show(3, image.data());
    EXPECT_EQ(meant(), fixed) << "a show forgets the edits";
}

TEST_F(EepromPageFixture, ARefusedCollectNamesTheFieldAndWhyAnEmptiedBoxCollectsZero) {
    auto* mode = dynamic_cast<wxComboBox*>(m_page.FieldControl(2));
    ASSERT_TRUE(mode);
    Image image{};
    for (unsigned i = 0; i < kEepromImageSize; ++i) image[i] = static_cast<unsigned char>(i * 3 + 5);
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
        uitest::ProcessPending();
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

TEST_F(EepromPageFixture, ALayoutChangeLaysThePageOutAnewBeforeItShowsOrCollects) {
    EXPECT_EQ(g_laidOut, std::vector<int>{0});
    Image image{};
    for (unsigned i = 0; i < kEepromImageSize; ++i) image[i] = static_cast<unsigned char>(i + 0x40);
    m_page.Show(0, image.data());
    Word()->ChangeValue("ABCD");

    // The picker names the other layout between a show and a collect: the edit is taken where
    // its label said (02h), then the page is laid out anew and shows what it collects.
    g_variant = 1;
    Image collected = image;
    ASSERT_TRUE(m_page.Collect(0, collected.data()));
    EXPECT_EQ(ReadField(collected.data(), 0x02, 2), 0xABCDu);
    Image expected = image;
    WriteField(expected.data(), 0x02, 2, 0xABCD);
    expected[0x00] = 0x16, expected[0x01] = 0x15;
    expected[0x10] = collected[0x10];  // the bit-field byte, rebuilt from its controls
    EXPECT_EQ(collected, expected);
    EXPECT_TRUE(HasLabel("Wide (04h)"));
    EXPECT_EQ(Word()->GetValue(), "47464544") << "bytes 04h to 07h of what was collected";
    EXPECT_EQ(static_cast<wxHexTextCtrl*>(Word())->GetMaxLength(), 8u);
    EXPECT_EQ(g_laidOut, (std::vector<int>{0, 1}));

    // Back in the first layout, the typing limit and the box follow down again.
    int wide = Word()->GetMinSize().x;
    g_variant = 0;
    m_page.Show(0, image.data());
    EXPECT_EQ(static_cast<wxHexTextCtrl*>(Word())->GetMaxLength(), 4u);
    EXPECT_LT(Word()->GetMinSize().x, wide);
    EXPECT_TRUE(HasLabel("Word"));
    m_page.Show(0, image.data());
    EXPECT_EQ(g_laidOut, (std::vector<int>{0, 1, 0})) << "laid out only when the layout changes";
}

TEST_F(EepromPageFixture, AGridRowCanGiveItsLabelAndSpacersTheirOwnFlags) {
    auto flagsOf = [](wxWindow* window) { return window->GetContainingSizer()->GetItem(window)->GetFlag(); };
    std::vector<wxStaticText*> rowA, rowB;
    for (wxWindow* child : m_panel->GetChildren())
        if (auto* label = dynamic_cast<wxStaticText*>(child)) {
            if (label->GetContainingSizer() == Cell(0, 0)->GetContainingSizer()) rowA.push_back(label);
            if (label->GetContainingSizer() == Cell(1, 0)->GetContainingSizer()) rowB.push_back(label);
        }
    ASSERT_EQ(rowA.size(), 1u);
    ASSERT_EQ(rowB.size(), 3u) << "the label and two spacers";
    EXPECT_EQ(flagsOf(rowA[0]), wxLEFT | wxRIGHT) << "the grid's own label flags";
    EXPECT_EQ(flagsOf(rowB[0]), wxALL);
    EXPECT_EQ(flagsOf(rowB[1]), wxLEFT | wxTOP);
    EXPECT_EQ(flagsOf(rowB[2]), wxLEFT | wxTOP);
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

// Stated widths of labels, check boxes and combo boxes are minimums: under this toolkit's font
// a text wider than its stated width is shown whole, never wrapped into lines the label has no
// height for, nor cut.
TEST(EepromPageEngine, AStatedWidthGrowsToShowTheWholeText) {
    static const Choice kLong[] = {{"a choice far wider than ten pixels", 0x00, 0x00}};
    static const Field kFields[] = {
        {.label = "A check box with a long text", .offset = 0x10, .width = 1, .kind = Kind::Check, .id = 101,
         .boxWidth = 10},
        {.label = "Combo", .offset = 0x11, .width = 1, .kind = Kind::Choice, .id = 102, .boxWidth = 10,
         .choices = kLong},
        {.label = "Short", .offset = 0x12, .width = 1, .kind = Kind::Check, .id = 103, .boxWidth = 300},
    };
    static const Item kLayout[] = {
        {.op = Op::VBox},
        {.op = Op::Label, .text = "A caption\nof three lines,\nthe last one far wider than twenty pixels", .width = 20,
         .style = wxALIGN_RIGHT},
        {.op = Op::Label, .text = "Short", .width = 150},
        {.op = Op::Control, .field = 0},
        {.op = Op::Control, .field = 1},
        {.op = Op::Control, .field = 2},
        {.op = Op::End},
    };
    static const PageSpec kSpec = {.className = "widths", .caption = nullptr, .tooltip = false, .fields = kFields,
                                   .grids = {}, .layout = kLayout, .fixed = {}, .defaults = {}};
    auto* frame = new wxFrame(nullptr, wxID_ANY, "widths");
    auto* panel = new wxPanel(frame, wxID_ANY);
    EepromPage page;
    page.Build(panel, kSpec);
    panel->GetSizer()->SetSizeHints(frame);
    frame->Show();
    panel->Layout();
    std::vector<wxWindow*> shown(panel->GetChildren().begin(), panel->GetChildren().end());
    ASSERT_EQ(shown.size(), 5u);
    for (wxWindow* window : shown) {
        SCOPED_TRACE(window->GetLabel().ToStdString());
        wxSize best = window->GetBestSize();
        EXPECT_GE(window->GetSize().x, best.x) << "the whole text is shown";
        EXPECT_GE(window->GetSize().y, best.y) << "with the height of all its lines";
    }
    EXPECT_GE(shown[1]->GetSize().x, 150) << "a short text keeps its stated width";
    EXPECT_GE(shown[4]->GetSize().x, 300);
    frame->Destroy();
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
    uitest::ShowAndWait(frame);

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

TEST(EepromPageEngine, DefaultValuesBecomeTheirLittleEndianBytes) {
    constexpr auto bytes = DefaultBytes<12>({{0x00, 2, 0x1516}, {0x04, 2, 0xBEEF}, {0x07, 3, 0x123456}, {0x0B, 1, 0x7F}});
    const std::array<uint8_t, 12> want = {0x16, 0x15, 0x00, 0x00, 0xEF, 0xBE, 0x00, 0x56, 0x34, 0x12, 0x00, 0x7F};
    EXPECT_EQ(bytes, want);
}

TEST(EepromPageEngine, ALabelIsNeverCutAndTheBoxesOfAColumnStayInLine) {
    const Field fields[] = {
        {"Short", 0x02, 1, Kind::Plain, 100},
        {"A label that needs far more than the two hundred pixels of the row template", 0x03, 1, Kind::Plain, 101},
    };
    const Item layout[] = {
        {.op = Op::VBox}, {.op = Op::Row, .field = 0}, {.op = Op::Row, .field = 1}, {.op = Op::End},
    };
    const PageSpec spec = {.className = "labels", .caption = nullptr, .tooltip = false, .fields = fields,
                           .grids = {}, .layout = layout, .fixed = {}, .defaults = {}};
    auto* frame = new wxFrame(nullptr, wxID_ANY, "labels", wxDefaultPosition, wxSize(1200, 300));
    auto* panel = new wxPanel(frame, wxID_ANY);
    EepromPage page;
    page.Build(panel, spec);
    frame->Show();
    panel->Layout();
    auto labelOf = [&](size_t field) {
        return dynamic_cast<wxStaticText*>(page.FieldControl(field)->GetContainingSizer()->GetItem(size_t(0))->GetWindow());
    };
    wxStaticText* longLabel = labelOf(1);
    ASSERT_TRUE(longLabel && labelOf(0));
    EXPECT_GE(longLabel->GetSize().x, longLabel->GetTextExtent(longLabel->GetLabelText()).x);
    EXPECT_GE(labelOf(0)->GetSize().x, 200);
    EXPECT_EQ(page.FieldControl(0)->GetPosition().x, page.FieldControl(1)->GetPosition().x);
    frame->Destroy();
}

TEST(EepromPageEngine, ARunOfRowsIsARowForEachOfItsFields) {
    const Field fields[] = {
        {"First", 0x02, 1, Kind::Hex, 100},
        {"Second", 0x03, 2, Kind::Hex, 101},
        {"Third", 0x05, 4, Kind::Hex, 102},
        {"Fourth", 0x09, 1, Kind::Hex, 103},
    };
    const Item oneByOne[] = {
        {.op = Op::VBox},
        {.op = Op::Row, .field = 0},
        {.op = Op::Row, .field = 1, .width = 150},
        {.op = Op::Row, .field = 2, .width = 150},
        {.op = Op::Row, .field = 3, .width = 150},
        {.op = Op::End},
    };
    const Item asARun[] = {
        {.op = Op::VBox},
        {.op = Op::Row, .field = 0},
        {.op = Op::Rows, .field = 1, .width = 150, .last = 3},
        {.op = Op::End},
    };
    auto* frame = new wxFrame(nullptr, wxID_ANY, "rows", wxDefaultPosition, wxSize(600, 400));
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    frame->SetSizer(sizer);
    struct Built {
        wxPanel* panel;
        EepromPage page;
    } built[2];
    const PageSpec specs[] = {
        {.className = "rows", .caption = nullptr, .tooltip = false, .fields = fields, .grids = {},
         .layout = oneByOne, .fixed = {}, .defaults = {}},
        {.className = "rows", .caption = nullptr, .tooltip = false, .fields = fields, .grids = {},
         .layout = asARun, .fixed = {}, .defaults = {}},
    };
    for (int i = 0; i < 2; ++i) {
        built[i].panel = new wxPanel(frame, wxID_ANY);
        built[i].page.Build(built[i].panel, specs[i]);
        sizer->Add(built[i].panel);
    }
    frame->Show();
    frame->Layout();
    for (size_t f = 0; f < std::size(fields); ++f) {
        SCOPED_TRACE(fields[f].label);
        wxSizer* rows[2];
        for (int i = 0; i < 2; ++i) {
            wxWindow* box = built[i].page.FieldControl(f);
            ASSERT_TRUE(box);
            EXPECT_EQ(box->GetId(), fields[f].id);
            rows[i] = box->GetContainingSizer();
            ASSERT_TRUE(rows[i]);
            ASSERT_EQ(rows[i]->GetItemCount(), 2u) << "the label and the box";
            auto* label = dynamic_cast<wxStaticText*>(rows[i]->GetItem(size_t(0))->GetWindow());
            ASSERT_TRUE(label);
            EXPECT_EQ(label->GetLabel(), fields[f].label);
        }
        // Each field in a row of its own, placed and sized as one Row item places it.
        EXPECT_EQ(built[1].page.FieldControl(f)->GetPosition(), built[0].page.FieldControl(f)->GetPosition());
        EXPECT_EQ(rows[1]->GetItem(size_t(0))->GetWindow()->GetSize(), rows[0]->GetItem(size_t(0))->GetWindow()->GetSize());
        if (f > 0) {
            EXPECT_NE(rows[1], built[1].page.FieldControl(f - 1)->GetContainingSizer());
        }
    }
    // In the same order for the keyboard.
    wxWindowList& first = built[0].panel->GetChildren();
    wxWindowList& second = built[1].panel->GetChildren();
    ASSERT_EQ(first.size(), second.size());
    for (auto a = first.begin(), b = second.begin(); a != first.end(); ++a, ++b) EXPECT_EQ((*a)->GetId(), (*b)->GetId());
    frame->Destroy();
}
