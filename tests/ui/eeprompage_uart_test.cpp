// The UART EEPROM pages (SU68, SU88) through the frame's bindings, on real controls: what
// they show, what collecting writes and leaves alone, their defaults, and a collect that
// refuses a box holding no hexadecimal number.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <array>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "app/page_table.h"
#include "hw/devices.h"
#include "pages/eeprom/eeprom_su68.h"
#include "pages/eeprom/eeprom_su88.h"
#include "controls/plaintextctrl.h"
#include "eeprompage_support.h"
#include "wait_support.h"

namespace {

using eepromtest::Image;
using eepromtest::RandomImage;

struct PageCase {
    const char* name;
    int number;  // row of the frame's page table
    const eepage::PageSpec& (*spec)();
    unsigned first, last;                         // the bytes collect writes
    std::vector<std::pair<unsigned, unsigned char>> fixed;  // bytes collect writes whatever the boxes say
    std::vector<uint16_t> deviceIds;
    std::vector<std::string> defaults;  // box texts after LoadDefaultEEPROM, "DDDD" for the device id
    std::vector<unsigned char> defaultBytes;  // bytes first..last after a collect of the defaults of deviceIds.back()
};

const std::vector<PageCase>& Pages() {
    static const std::vector<PageCase> pages = {
        {"SU68", kPageEepromSU68, &wxPanelEEPROMSU68::Spec, 0x02, 0x1C, {}, {0x0E61, 0x0E62, 0x0E64, 0x0E68},
         {"1C3A", "DDDD", "1C3A", "DDDD", "0A3E", "0000", "0000", "000F", "0000", "0000", "0001", "0200", "8001", "00"},
         {0x3A, 0x1C, 0x68, 0x0E, 0x3A, 0x1C, 0x68, 0x0E, 0x3E, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x0F,
          0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x02, 0x01, 0x80, 0x00}},
        {"SU88", kPageEepromSU88, &wxPanelEEPROMSU88::Spec, 0x00, 0x0D, {{0x00, 0x68}, {0x01, 0xA8}, {0x0C, 0xFF}, {0x0D, 0xFF}},
         {0x0F82, 0x0F84, 0x0F88},
         {"1C3A", "DDDD", "1C3A", "DDDD", "0000"},
         {0x68, 0xA8, 0x3A, 0x1C, 0x88, 0x0F, 0x3A, 0x1C, 0x88, 0x0F, 0x00, 0x00, 0xFF, 0xFF}},
    };
    return pages;
}

// One page created by the frame's binding in a notebook of a shown frame, as the frame does.
class PageHost {
public:
    explicit PageHost(const PageCase& page) : m_case(page), m_binding(*PageRow(page.number).binding) {
        m_frame = new wxFrame(nullptr, wxID_ANY, page.name, wxDefaultPosition, wxSize(830, 550));
        m_book = new wxNotebook(m_frame, wxID_ANY);
        m_other = new wxPanel(m_book, wxID_ANY);
        m_book->AddPage(m_other, "Other");
        m_page = m_binding.create(m_book, PageRow(page.number).windowId, wxDefaultPosition, wxSize(300, -1),
                                  wxTAB_TRAVERSAL);
        m_book->AddPage(m_page, "EEPROM", true);
        uitest::RaiseAndWait(m_frame);
    }
    ~PageHost() { m_frame->Destroy(); }

    void Show(Image& image) { m_binding.showEEPROM(m_page, m_record, image.data()); }
    CollectResult Collect(Image& image) { return m_binding.collectEEPROM(m_page, m_record, image.data()); }
    void LoadDefault(uint16_t deviceId, Image& image) { m_binding.loadDefaultEEPROM(m_page, 0x1C3A, deviceId, image.data()); }

    const eepage::PageSpec& Spec() const { return m_case.spec(); }
    wxTextCtrl* Box(size_t field) const {
        return dynamic_cast<wxTextCtrl*>(m_page->FindWindow(Spec().fields[field].id));
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (size_t i = 0; i < Spec().fields.size(); ++i) texts.push_back(Box(i)->GetValue().ToStdString());
        return texts;
    }
    wxNotebook* Book() const { return m_book; }
    wxPanel* Page() const { return m_page; }

private:
    const PageCase& m_case;
    const PageBinding& m_binding;
    DeviceRecord m_record;
    wxFrame* m_frame;
    wxNotebook* m_book;
    wxPanel* m_other;
    wxPanel* m_page;
};

// Types into the box as a user does: a click into it, then the keys, through the X server.
void Type(wxTextCtrl* box, const char* text) {
    uitest::UserInput user;
    user.Click(box, wxPoint(3, 3));
    user.Text(text);
}

std::string WithDevice(const std::string& text, uint16_t deviceId) {
    if (text != "DDDD") return text;
    char id[8];
    std::snprintf(id, sizeof id, "%04X", unsigned(deviceId));
    return id;
}

TEST(EepromPageUart, ShowThenCollectGivesBackTheImageWithItsFixedWords) {
    for (const PageCase& page : Pages()) {
        PageHost host(page);
        for (unsigned seed : {1u, 2u, 3u}) {
            Image image = RandomImage(seed);
            Image expected = image;
            for (auto [offset, value] : page.fixed) expected[offset] = value;
            host.Show(image);
            ASSERT_TRUE(host.Collect(image)) << page.name;
            EXPECT_EQ(image, expected) << page.name << " seed " << seed;
        }
        // An image of all FFh (after "Clear Content") shows FF in every digit.
        Image blank;
        blank.fill(0xFF);
        host.Show(blank);
        for (size_t i = 0; i < page.spec().fields.size(); ++i)
            EXPECT_EQ(host.Box(i)->GetValue(), wxString('F', 2 * page.spec().fields[i].width)) << page.name;
    }
}

TEST(EepromPageUart, CoversExactlyItsBytes) {
    for (const PageCase& page : Pages()) {
        PageHost host(page);
        // Shown from A, collected over B = ~A: the page's bytes come from A, the others stay B.
        Image a = RandomImage(7);
        Image b;
        for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<unsigned char>(~a[i]);
        host.Show(a);
        ASSERT_TRUE(host.Collect(b));
        for (unsigned i = 0; i < kEepromImageSize; ++i) {
            bool covered = i >= page.first && i <= page.last;
            unsigned char want = covered ? a[i] : static_cast<unsigned char>(~a[i]);
            for (auto [offset, value] : page.fixed)
                if (offset == i) want = value;
            EXPECT_EQ(b[i], want) << page.name << " byte " << std::hex << i;
        }
        // Showing reads nothing outside the fields: changing every other byte changes no box.
        std::vector<std::string> shown = host.Texts();
        Image c = a;
        for (unsigned i = 0; i < kEepromImageSize; ++i)
            if (i < page.first || i > page.last) c[i] = static_cast<unsigned char>(~c[i]);
        host.Show(c);
        EXPECT_EQ(host.Texts(), shown) << page.name;
    }
}

TEST(EepromPageUart, DefaultsForEachDeviceAreShownAndReachTheImageOnlyByCollect) {
    for (const PageCase& page : Pages()) {
        PageHost host(page);
        for (uint16_t deviceId : page.deviceIds) {
            Image image;
            image.fill(0);
            host.LoadDefault(deviceId, image);
            Image zero{};
            EXPECT_EQ(image, zero) << page.name << ": the defaults are only shown";
            std::vector<std::string> want;
            for (const std::string& text : page.defaults) want.push_back(WithDevice(text, deviceId));
            EXPECT_EQ(host.Texts(), want) << page.name << " " << std::hex << deviceId;
        }
        // "Program" right after "Load Default Content" collects the defaults into the image.
        Image image;
        image.fill(0x5A);
        ASSERT_TRUE(host.Collect(image));
        std::vector<unsigned char> got(image.begin() + page.first, image.begin() + page.last + 1);
        EXPECT_EQ(got, page.defaultBytes) << page.name;
        EXPECT_EQ(image[page.last + 1], 0x5A);
        if (page.first > 0) {
            EXPECT_EQ(image[page.first - 1], 0x5A);
        }
    }
}

TEST(EepromPageUart, BoxTextsCollectByTheStrictReading) {
    struct Case {
        int page;  // index into Pages()
        size_t field;
        const char* text;
        unsigned offset;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {0, 0, "-1", 0x02, {0xFF, 0xFF}},         // the negated number, cut to the field
        {0, 13, "ab", 0x1C, {0xAB}},              // lower case
        {0, 1, " 0x1F", 0x04, {0x1F, 0x00}},      // leading blank and prefix
        {0, 12, "0000002345", 0x1A, {0x45, 0x23}},  // leading zeros count for nothing
        {1, 4, "0102", 0x0A, {0x02, 0x01}},       // the SU88 revision is a whole word
        {1, 0, "1c3a", 0x02, {0x3A, 0x1C}},
        // A box the user emptied zeroes its field, whatever its width.
        {0, 0, "", 0x02, {0x00, 0x00}},
        {0, 13, "", 0x1C, {0x00}},
        {1, 4, "", 0x0A, {0x00, 0x00}},
        {0, 5, "  ", 0x0C, {0x00, 0x00}},
    };
    for (const Case& c : cases) {
        const PageCase& page = Pages()[size_t(c.page)];
        PageHost host(page);
        Image image = RandomImage(11);
        host.Show(image);
        host.Box(c.field)->ChangeValue(c.text);
        Image before = image;
        ASSERT_TRUE(host.Collect(image)) << page.name << " '" << c.text << "'";
        for (size_t i = 0; i < c.bytes.size(); ++i) EXPECT_EQ(image[c.offset + i], c.bytes[i]) << c.text;
        for (unsigned i = 0; i < kEepromImageSize; ++i) {
            bool written = i >= c.offset && i < c.offset + c.bytes.size();
            bool fixed = false;
            for (auto [offset, value] : page.fixed) fixed = fixed || offset == i;
            if (!written && !fixed) {
                EXPECT_EQ(image[i], before[i]) << c.text << " byte " << i;
            }
        }
    }
}

// A number the field cannot hold is not cut to it: the collect stops, names the field and
// how many digits it holds, and changes nothing.
TEST(EepromPageUart, ANumberLongerThanItsFieldStopsTheCollect) {
    struct Case {
        int page;
        size_t field;
        const char* text;
        unsigned digits;
    } cases[] = {{0, 12, "12345", 4},     {0, 13, "100", 2},   {0, 0, "-10001", 4},    {1, 4, "1FFFF", 4},
                 {0, 13, "-100", 2},      {0, 12, "-10000", 4}, {0, 12, "FFFFFFFFF", 4}, {0, 12, "-123456789ABCDEF01", 4}};
    for (const Case& c : cases) {
        const PageCase& page = Pages()[size_t(c.page)];
        PageHost host(page);
        Image image = RandomImage(12);
        host.Show(image);
        host.Box(c.field)->ChangeValue(c.text);
        const Image before = image;
        CollectResult result = host.Collect(image);
        EXPECT_EQ(result.fault, CollectResult::Fault::TooLong) << page.name << " '" << c.text << "'";
        EXPECT_EQ(result.digits, c.digits) << c.text;
        EXPECT_FALSE(result.field.empty()) << c.text;
        EXPECT_EQ(image, before) << c.text;
    }
}

TEST(EepromPageUart, ABoxWithoutANumberStopsTheCollectAndIsShownToTheUser) {
    const char* bad[] = {"12G4", "xyz", "1 2", "0x", "-", " - "};
    for (const PageCase& page : Pages()) {
        PageHost host(page);
        size_t last = page.spec().fields.size() - 1;
        for (const char* text : bad) {
            Image image = RandomImage(21);
            host.Show(image);
            host.Box(1)->ChangeValue("BEEF");  // an edit that must not reach the image either
            host.Box(last)->ChangeValue(text);
            host.Book()->ChangeSelection(0);   // the page is behind another tab
            Image before = image;
            CollectResult result = host.Collect(image);
            EXPECT_FALSE(result) << page.name << " '" << text << "'";
            EXPECT_EQ(result.fault, CollectResult::Fault::NotHexadecimal);
            EXPECT_EQ(result.field, page.spec().fields[last].label) << "the field is named by its label";
            EXPECT_EQ(image, before) << page.name << ": nothing is half-collected";
            EXPECT_EQ(host.Book()->GetCurrentPage(), host.Page()) << page.name;
            uitest::ProcessPending();
            EXPECT_EQ(wxWindow::FindFocus(), host.Box(last)) << page.name << " '" << text << "'";
            long from = -1, to = -1;
            host.Box(last)->GetSelection(&from, &to);
            EXPECT_EQ(from, 0);
            EXPECT_EQ(to, long(std::strlen(text)));
            EXPECT_EQ(host.Box(last)->GetValue(), text) << "the box keeps what the user wrote";
        }
        // The first box without a number, in page order, is the one shown.
        Image image = RandomImage(22);
        host.Show(image);
        host.Box(2)->ChangeValue("zz");
        host.Box(last)->ChangeValue("yy");
        EXPECT_EQ(host.Collect(image).field, page.spec().fields[2].label) << page.name;
        uitest::ProcessPending();
        EXPECT_EQ(wxWindow::FindFocus(), host.Box(2)) << page.name;
    }
}

TEST(EepromPageUart, EveryShownValueFitsItsBoxAndTypingKeepsTheLimit) {
    for (const PageCase& page : Pages()) {
        PageHost host(page);
        Image blank;
        blank.fill(0xFF);
        host.Show(blank);
        for (size_t i = 0; i < page.spec().fields.size(); ++i) {
            auto* box = dynamic_cast<wxPlainTextCtrl*>(host.Box(i));
            ASSERT_TRUE(box) << page.name << ": the UART pages have plain boxes";
            EXPECT_EQ(box->GetId(), page.spec().fields[i].id);
            wxString text = box->GetValue();
            EXPECT_EQ(text.length(), 2u * page.spec().fields[i].width);
            EXPECT_LE(text.length(), box->GetMaxLength()) << page.name << " field " << i;
            // Wide enough for its digits in this toolkit's font.
            EXPECT_GE(box->GetSize().x, box->GetSizeFromTextSize(box->GetTextExtent(text).x).x - 1)
                << page.name << " field " << i;
        }
        // Typing: any character passes, but no more than the limit.
        wxTextCtrl* box = host.Box(0);
        box->ChangeValue("");
        Type(box, "x1z23");
        EXPECT_EQ(box->GetValue(), "x1z2") << page.name;
        box->SetSelection(0, 1);
        Type(box, "y");  // in place of a selected character
        EXPECT_EQ(box->GetValue(), "y1z2") << page.name;
        // Pasting takes the first line, as far as it fits.
        if (wxTheClipboard->Open()) {
            wxTheClipboard->SetData(new wxTextDataObject("ABCDEFG\nxyz"));
            wxTheClipboard->Close();
            box->ChangeValue("1");
            box->SetInsertionPointEnd();
            box->Paste();
            uitest::WaitUntil([box] { return box->GetValue() != "1"; });
            EXPECT_EQ(box->GetValue(), "1ABC") << page.name;
        }
        // A text the program sets is never cut.
        box->ChangeValue("123456");
        EXPECT_EQ(box->GetValue(), "123456");
    }
}

}  // namespace
