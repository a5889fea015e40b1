// The register-page engine on a small page of its own, with the row shapes that the
// chip-register pages use: layouts chosen by the data, a register at an odd offset, a
// three-byte register, an edit recorded wider than it is stored, a plain box, stacked values,
// registers beyond the image, an image that the frame has replaced, and the value control's border.
#include <gtest/gtest.h>
#include <wx/panel.h>

#include "platform/platform.h"
#include "regpage_support.h"

using namespace regtest;
using namespace regpage;

namespace {

constexpr Row kTable[] = {
    Box("Control", 0x40, 901, 2),
    Box("GPIO Control", 0xC5, 902, 2),                        // 16 bits at an odd offset
    Box("Three Bytes", 0x48, 903, 3),                         // "%06X", stored as three bytes
    Box("Ack Latency Timer", 0x72, 904, 2).Records(-2, 4),    // half of a dword written whole
    Text("Status", 0x4C, 905, 4).Initial("0000"),             // starts with four zeros, shows eight
    Box("Extended", 0x3FC, 906, 4).EditLine("edit, offset=%lx, data=%lx"),
    PlainBox("Plain", 0x50, 907, 1),
    Box("Table", 0x60, 910, 4).Stack(3),
    Text("Fixed", 0x80, 920, 1).LabelBuilt(),
};

constexpr Item kItems[] = {Separator(), Column(0, 4), Separator(), Column(5, 8), EmptySizer()};

// Two chips: the second has Control at 0x44 and no GPIO or three-byte register.
constexpr int kChipA[] = {0x40, 0xC5, 0x48, 0x72, 0x4C, 0x3FC, 0x50, 0x60, 0x80};
constexpr int kChipB[] = {0x44, kAbsent, kAbsent, 0x72, 0x4C, 0x3FC, 0x50, 0x60, 0x80};
constexpr Layout kLayouts[] = {{0x5C231C3A, kChipA}, {0x5C211C3A, kChipB}};

class EnginePage : public wxPanel {
public:
    explicit EnginePage(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
        m_rows.Build(this, "Engine only", kItems);
        Bind(wxEVT_TEXT, [this](wxCommandEvent& event) { m_rows.Store(event.GetId()); });
    }
    // Chooses the layout by the image's first dword; an unknown chip changes nothing.
    void ShowRegisters(unsigned char* cfg) {
        RegisterRows::Fill fill(m_rows, cfg);
        if (const regpage::Layout* layout = FindLayout(kLayouts, m_rows.Read(0, 4))) m_rows.ShowLayout(*layout);
    }
    RegisterRows& Rows() { return m_rows; }

private:
    RegisterRows m_rows{kTable};
};

}  // namespace

TEST(RegisterEngine, LayoutsChosenByTheDataShowAndStoreTheirOwnRegisters) {
    Host<EnginePage> host;
    RegisterRows& rows = host.page->Rows();
    EXPECT_EQ(OffsetText(rows, 920), "(080)");  // a label given its text when built
    EXPECT_EQ(ValueText(host.page, 905), "0000");
    EXPECT_EQ(host.page->GetToolTipText(), "Engine only");

    Image image(0x400);
    image.Put32(0, 0x5C211C3A);
    image.Put16(0x40, 0x1111);
    image.Put16(0x44, 0x2222);
    image.Put(0xC4, {0x01, 0x02, 0x03});
    image.Put(0x48, {0x0F, 0x0E, 0x0D, 0x0C});
    image.Put32(0x4C, 0x12345678);
    image.Put32(0x3FC, 0xCAFEF00D);
    host.page->ShowRegisters(image.data());
    EXPECT_EQ(OffsetText(rows, 901), "(044)");
    EXPECT_EQ(ValueText(host.page, 901), "2222");
    EXPECT_TRUE(RowDisabled(rows, 902));
    EXPECT_EQ(ValueText(host.page, 902), "0000");
    EXPECT_TRUE(RowDisabled(rows, 903));
    EXPECT_EQ(ValueText(host.page, 905), "12345678");
    EXPECT_EQ(ValueText(host.page, 906), "CAFEF00D");
    Type(host.page, 901, "ABCD");
    EXPECT_EQ(image[0x44], 0xCD);
    EXPECT_EQ(image[0x40], 0x11);
    EXPECT_EQ(Recorded(), Register(0x44, 2));

    // The other chip: the rows come back, each at its own offset.
    image.Put32(0, 0x5C231C3A);
    std::memset(g_ucModifiedWidth, 0, sizeof g_ucModifiedWidth);
    host.page->ShowRegisters(image.data());
    EXPECT_EQ(OffsetText(rows, 901), "(040)");
    EXPECT_TRUE(RowEnabled(rows, 902));
    EXPECT_EQ(OffsetText(rows, 902), "(0C5)");
    EXPECT_EQ(ValueText(host.page, 902), "0302");
    EXPECT_EQ(ValueText(host.page, 903), "0D0E0F");

    // An unknown chip changes nothing.
    image.Put32(0, 0x12345678);
    host.page->ShowRegisters(image.data());
    EXPECT_EQ(OffsetText(rows, 902), "(0C5)");
}

TEST(RegisterEngine, EditsStoreWhatTheBoxShowsAndRecordWhatSetMustWrite) {
    Host<EnginePage> host;
    Image image(0x400);
    image.Put32(0, 0x5C231C3A);
    image.Put32(0x70, 0xAAAABBBB);
    host.page->ShowRegisters(image.data());
    std::vector<std::string> lines;
    platform::SetDebugHook([&](const char* line) { lines.emplace_back(line); });

    struct Case {
        int id;
        const char* text;
        int storedAt;
        std::vector<int> bytes;
        int recordedAt, recordedWidth;
    } cases[] = {
        {902, "1234", 0xC5, {0x34, 0x12}, 0xC5, 2},              // the bytes 0xC5 and 0xC6
        {903, "ABCDEF", 0x48, {0xEF, 0xCD, 0xAB}, 0x48, 3},
        {904, "0101", 0x72, {0x01, 0x01}, 0x70, 4},              // Set writes the whole dword
        {906, "5", 0x3FC, {0x05, 0, 0, 0}, 0x3FC, 4},
        {907, "7F", 0x50, {0x7F}, 0x50, 1},                      // a plain box
        {912, "FFFF", 0x68, {0xFF, 0xFF, 0, 0}, 0x68, 4},        // the third stacked value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        std::memset(g_ucModifiedWidth, 0, sizeof g_ucModifiedWidth);
        std::vector<unsigned char> before = image.Bytes();
        Type(host.page, c.id, c.text);
        for (size_t i = 0; i < c.bytes.size(); ++i) EXPECT_EQ(image[c.storedAt + i], c.bytes[i]);
        for (int i : Changed(before, image.Bytes())) EXPECT_TRUE(i >= c.storedAt && i < c.storedAt + int(c.bytes.size())) << i;
        EXPECT_EQ(Recorded(), Register(c.recordedAt, c.recordedWidth));
    }
    platform::SetDebugHook(nullptr);
    EXPECT_EQ(lines, std::vector<std::string>{"edit, offset=3fc, data=5"});
}

TEST(RegisterEngine, NothingOutsideTheImageOrInAReplacedImage) {
    Host<EnginePage> host;
    RegisterRows& rows = host.page->Rows();
    {
        Image small(0x100);
        small.Put32(0, 0x5C231C3A);
        host.page->ShowRegisters(small.data());
        EXPECT_TRUE(RowDisabled(rows, 906));  // 0x3FC lies beyond 256 bytes
        EXPECT_EQ(OffsetText(rows, 906), "(000)");
        Type(host.page, 906, "FFFFFFFF");
        EXPECT_TRUE(Recorded().empty());
        EXPECT_TRUE(RowEnabled(rows, 901));
    }
    // The frame freed that image and holds another one, which the page was not filled with:
    // an edit stores nothing.
    Image next(0x400);
    next.Put32(0, 0x5C231C3A);
    std::vector<unsigned char> before = next.Bytes();
    Type(host.page, 901, "1234");
    EXPECT_EQ(next.Bytes(), before);
    EXPECT_TRUE(Recorded().empty());
    // Filled with it, the page stores again.
    host.page->ShowRegisters(next.data());
    Type(host.page, 901, "1234");
    EXPECT_EQ(next[0x40], 0x34);
}

namespace {

// A page whose registers lie at fixed offsets, filled with ShowFixed.
constexpr Row kFixedTable[] = {
    Box("Cmd & Status", 0x40, 931, 4),
    Text("Cap && Ctrl", 0x44, 934, 4),
    Spacer(),
    Box("Extended", 0x3FC, 932, 4),
    Text("Last", 0xFFC, 933, 4),
};
constexpr Item kFixedItems[] = {Separator(), Column(0, 4)};

class FixedPage : public wxPanel {
public:
    explicit FixedPage(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
        m_rows.Build(this, nullptr, kFixedItems);
        Bind(wxEVT_TEXT, [this](wxCommandEvent& event) { m_rows.Store(event.GetId()); });
    }
    void ShowRegisters(unsigned char* cfg) {
        RegisterRows::Fill fill(m_rows, cfg);
        m_rows.ShowFixed();
    }
    RegisterRows& Rows() { return m_rows; }

private:
    RegisterRows m_rows{kFixedTable};
};

}  // namespace

TEST(RegisterEngine, FixedRowsShowTheirNamesAndKeepNamingTheirRegistersOutsideTheImage) {
    Host<FixedPage> host;
    RegisterRows& rows = host.page->Rows();
    EXPECT_EQ(OffsetText(rows, 932), "(000)");  // until the first fill
    // A single ampersand and a doubled one both show as one "&".
    EXPECT_EQ(rows.NameLabel(RowOf(rows, 931))->GetLabelText(), "Cmd & Status");
    EXPECT_EQ(rows.NameLabel(RowOf(rows, 934))->GetLabelText(), "Cap & Ctrl");
    {
        Image image(0x400);
        image.Put32(0x3FC, 0xCAFEF00D);
        host.page->ShowRegisters(image.data());
        EXPECT_EQ(ValueText(host.page, 932), "CAFEF00D");
        EXPECT_EQ(OffsetText(rows, 933), "(FFC)");
        EXPECT_TRUE(RowDisabled(rows, 933));
        EXPECT_EQ(ValueText(host.page, 933), "00000000");
    }
    Image small(0x100);
    host.page->ShowRegisters(small.data());
    EXPECT_TRUE(RowEnabled(rows, 931));
    // Reset and disabled as any row outside the image: no offset is kept, and an edit stores
    // nothing, while the label names the register the image does not reach.
    EXPECT_TRUE(RowDisabled(rows, 932));
    EXPECT_EQ(rows.Offset(RowOf(rows, 932)), -1);
    EXPECT_EQ(OffsetText(rows, 932), "(3FC)");
    EXPECT_EQ(ValueText(host.page, 932), "00000000");
    Type(host.page, 932, "12345678");
    EXPECT_TRUE(Recorded().empty());
    Type(host.page, 931, "12345678");
    EXPECT_EQ(Recorded(), Register(0x40, 4));
}

namespace {

constexpr Row kBorderTable[] = {
    Box("Four", 0x40, 941, 4),
    Text("Two", 0x44, 942, 2).ValueBorder(2),
    Box("One", 0x48, 943, 1).ValueBorder(1),
};
constexpr Item kBorderItems[] = {Separator(), Column(0, 2)};

class BorderPage : public wxPanel {
public:
    explicit BorderPage(wxWindow* parent) : wxPanel(parent, wxID_ANY) { m_rows.Build(this, nullptr, kBorderItems); }
    RegisterRows m_rows{kBorderTable};
};

}  // namespace

TEST(RegisterEngine, AValueControlHasTheBorderItsRowGives) {
    Host<BorderPage> host;
    for (auto [id, border] : {std::pair{941, 4}, {942, 2}, {943, 1}}) {
        wxWindow* value = host.page->FindWindow(id);
        ASSERT_NE(value, nullptr);
        wxSizerItem* item = value->GetContainingSizer()->GetItem(value);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetBorder(), border) << id;
        EXPECT_EQ(item->GetFlag() & wxALL, wxLEFT | wxRIGHT | wxTOP) << id;
    }
}

namespace {

// A page filled as the capability pages are: every row reset, then the rows of what the image
// holds shown at a base the image gives (its byte 0x34), one of them under another name when
// byte 0x35 says so, and one with only its labels enabled when byte 0x36 says so.
constexpr Row kWalkTable[] = {
    Box("Control", 0x00, 951, 2),
    Box("Status", 0x02, 952, 2),
    Text("Data", 0x04, 953, 4),
};
constexpr Item kWalkItems[] = {Separator(), Column(0, 2)};

class WalkPage : public wxPanel {
public:
    explicit WalkPage(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
        m_rows.Build(this, nullptr, kWalkItems);
        Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
            m_texts.push_back(event.GetString().ToStdString());
            m_rows.Store(event.GetId());
        });
    }
    void ShowRegisters(unsigned char* cfg) {
        RegisterRows::Fill fill(m_rows, cfg);
        m_rows.ResetAll();
        long base = m_rows.Read(0x34, 1);
        if (base == 0) return;
        if (m_rows.Read(0x35, 1)) m_rows.Rename(1, "Command");
        m_rows.ShowRows(0, 1, base);
        if (m_rows.Read(0x36, 1)) m_rows.Enable(2, true, true, false);
    }
    RegisterRows& Rows() { return m_rows; }
    std::vector<std::string> m_texts;  // the texts of the text-updated events, in turn

private:
    RegisterRows m_rows{kWalkTable};
};

}  // namespace

TEST(RegisterEngine, ARowAFillResetsAndShowsAgainGoesStraightToItsNewRegister) {
    Host<WalkPage> host;
    RegisterRows& rows = host.page->Rows();
    Image image(0x100);
    image.Put(0x34, {0x40, 0x01, 0x00});
    image.Put16(0x40, 0x1234);
    image.Put16(0x42, 0xABCD);
    host.page->ShowRegisters(image.data());
    EXPECT_EQ(rows.NameLabel(1)->GetLabel(), "Command");
    EXPECT_EQ(ValueText(host.page, 952), "ABCD");

    // Shown again at another base: each box passes from its old value to its new one without
    // the reset's zeros in between, and the name of a row that is not renamed this time is the
    // table's again.
    host.page->m_texts.clear();
    image.Put(0x34, {0x80, 0x00, 0x01});
    image.Put16(0x80, 0x5678);
    image.Put16(0x82, 0x9ABC);
    host.page->ShowRegisters(image.data());
    EXPECT_EQ(host.page->m_texts, (std::vector<std::string>{"5678", "9ABC"}));
    // The offset label and value of each row, in table order.
    auto expectRows = [&](std::initializer_list<std::pair<const char*, const char*>> shown) {
        int id = 951;
        for (const auto& [label, value] : shown) {
            EXPECT_EQ(OffsetText(rows, id), label) << id;
            EXPECT_EQ(ValueText(host.page, id), value) << id;
            ++id;
        }
    };
    expectRows({{"(080)", "5678"}, {"(082)", "9ABC"}, {"(000)", "00000000"}});
    EXPECT_EQ(rows.NameLabel(1)->GetLabel(), "Status");
    EXPECT_TRUE(RowEnabled(rows, 951));
    EXPECT_TRUE(RowEnabled(rows, 952));
    // A row the fill only enables is reset first, as a row that it leaves alone.
    EXPECT_EQ(rows.Offset(2), -1);
    EXPECT_TRUE(rows.NameLabel(2)->IsThisEnabled());
    EXPECT_TRUE(rows.OffsetLabel(2)->IsThisEnabled());
    EXPECT_FALSE(rows.ValueControl(2)->IsThisEnabled());

    // Nothing found: every row reset when the fill ends, and no edit stored by the fill.
    image.Put(0x34, {0x00});
    host.page->ShowRegisters(image.data());
    expectRows({{"(000)", "0000"}, {"(000)", "0000"}, {"(000)", "00000000"}});
    EXPECT_TRUE(RowDisabled(rows, 951));
    EXPECT_TRUE(RowDisabled(rows, 952));
    EXPECT_TRUE(Recorded().empty());
    Type(host.page, 951, "1111");
    EXPECT_TRUE(Recorded().empty());
}

TEST(RegisterEngine, AReadOnlyValueIsWideEnoughForEveryValueOfItsDigits) {
    // The widest hexadecimal digit, not 0, sets the width: in a proportional font "DDDDDDDD"
    // is wider than "00000000", and a static text keeps the width it was built with.
    Host<EnginePage> host;
    auto* status = dynamic_cast<wxStaticText*>(host.page->FindWindow(905));
    ASSERT_NE(status, nullptr);
    Image image(0x400);
    image.Put32(0, 0x5C231C3A);
    for (uint32_t digit = 0; digit < 16; ++digit) {
        image.Put32(0x4C, digit * 0x11111111u);
        host.page->ShowRegisters(image.data());
        int width = 0, height = 0;
        status->GetTextExtent(status->GetLabel(), &width, &height);
        EXPECT_GE(status->GetMinSize().x, width) << status->GetLabel();
    }
}
