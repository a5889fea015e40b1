// The EEPROM pages of the first switches (MS61, GS73, GS73L, GS85 and the other vendor's
// 0x8606), on real controls: each box shows and collects the bytes that its label names, the
// port columns follow the device id, the default contents are the family's, and through the
// main window on simulated machines the chips' EEPROMs are shown, defaulted, edited and
// programmed, the GS85 fields above 100h included.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/ids.h"
#include "app/page_table.h"
#include "eeprompage_support.h"
#include "frame_support.h"
#include "hw/devices.h"
#include "machine/sim_eeprom.h"
#include "pages/eeprom/eeprom_gs73.h"
#include "pages/eeprom/eeprom_gs73l.h"
#include "pages/eeprom/eeprom_gs85.h"
#include "pages/eeprom/eeprom_ms61.h"

namespace {

using eepromtest::Image;
using eepromtest::RandomImage;

// ---- What each family holds, field by field, typed apart from the pages' own byte tables.

enum class Family { MS61, GS73, GS73L, GS85 };

// One field write: the low `width` bytes of `value`, placed at `offset` with the least significant
// byte first.
struct Put {
    unsigned offset, width;
    uint32_t value;
};

// Writes each put in order, least significant byte first. For example, {0x02, 2, 0x1C3A} sets
// image[0x02] = 0x3A and image[0x03] = 0x1C. Any bits above the width are dropped. The caller
// keeps offset + width within kEepromImageSize, because operator[] does not check.
void Apply(Image& image, std::initializer_list<Put> puts) {
    for (const Put& put : puts)
        for (unsigned i = 0; i < put.width; ++i) image[put.offset + i] = uint8_t(put.value >> (8 * i));
}

// One row of per-port entries: entry k at base + 2k.
void Row(Image& image, unsigned base, unsigned width, std::initializer_list<uint32_t> entries) {
    // k counts entries, so entry k always lands at base + 2k, whatever the width. With width 1 the
    // odd byte between entries is left alone, which lets a row at 0x60 and one at 0x61 interleave
    // into byte pairs.
    unsigned k = 0;
    for (uint32_t value : entries) Apply(image, {{base + 2 * k++, width, value}});
}

// The default content, built field by field; every other byte 0.
Image DefaultOf(Family family, uint16_t vendor, uint16_t device) {
    // Value-initialised, so every byte that no Apply or Row below touches is 0.
    Image d{};
    switch (family) {
    case Family::MS61:
        // For MS61 the word at 02h is the constant shown and not the vendor argument; only the
        // GS85 branch writes `vendor`. The device word at 04h is the argument itself.
        Apply(d, {{0x00, 2, 0x1516}, {0x02, 2, 0x1C3A}, {0x04, 2, device}, {0x06, 2, 0x0806}, {0x0C, 2, 0x400B},
                  {0x0E, 1, 0x03}});
        Row(d, 0x10, 2, {0x0030, 0x0030, 0x0030, 0x0030});
        Row(d, 0x20, 1, {0x02, 0x12, 0x22, 0x32});
        Row(d, 0x50, 1, {0xFF, 0xFF, 0xFF, 0xFF});
        Row(d, 0x60, 2, {0x0004, 0x0004, 0x0004, 0x0004});
        Row(d, 0x80, 2, {0x8000, 0x8000, 0x8000, 0x8000});
        Row(d, 0x90, 2, {0x0200, 0x0200, 0x0200, 0x0200, 0x0200});  // a fifth entry no field shows
        Row(d, 0xA0, 2, {0x0081, 0x0081, 0x0081, 0x0081, 0x0081});
        break;
    case Family::GS73:
    case Family::GS73L:
        Apply(d, {{0x00, 2, 0x1516}, {0x02, 2, 0x1C3A}, {0x04, 2, device}, {0x06, 2, 0x0806}, {0x08, 2, 0x1C3A},
                  {0x0A, 2, device}, {0x0C, 2, 0x4231}, {0x0E, 2, 0x916B}, {0x10, 2, 0x0A73}, {0x12, 2, 0xF6B5},
                  {0x14, 2, 0xC0A7}, {0x1A, 2, 0x3333}, {0x1C, 1, 0x08}, {0x1D, 1, 0x7B}});
        // GS73 and GS73L share the header above but differ in the grid. GS73L adds rows at 48h and
        // 68h and stores two-byte entries at 50h and 80h, where GS73 has single bytes.
        if (family == Family::GS73) {
            Row(d, 0x20, 2, {0x0080, 0x0080, 0x0080, 0x0080});
            Row(d, 0x30, 2, {0x2190, 0x2190, 0x2190, 0x2190});
            Row(d, 0x40, 2, {0x001D, 0x101D, 0x101D, 0x101D});
            Row(d, 0x50, 1, {0xFF, 0xFF, 0xFF, 0xFF});
            // Together with the 0x61 row just below, this fills each port's pair byte by byte.
            // Port 0 gets 0x02 at 60h and 0xFE at 61h.
            Row(d, 0x60, 1, {0x02, 0x12, 0x22, 0x32});
            Row(d, 0x61, 1, {0xFE, 0xFE, 0xFE, 0xFE});
            Row(d, 0x70, 2, {0x0004, 0x0004, 0x0004, 0x0004});
            // Paired with the 0x81 row, port 0 ends up with 0x81 at 80h and 0x73 at 81h, while the
            // other ports get 0x33 at the odd byte.
            Row(d, 0x80, 1, {0x81, 0x81, 0x81, 0x81});
            Row(d, 0x81, 1, {0x73, 0x33, 0x33, 0x33});
            Row(d, 0xC0, 2, {0x000F, 0x000F, 0x000F, 0x000F});
            Row(d, 0xF0, 1, {0x7F, 0x7F, 0x7F, 0x7F});
        } else {
            Row(d, 0x20, 2, {0x0080, 0x0080, 0x0080, 0x0080});
            Row(d, 0x30, 2, {0x2190, 0x2190, 0x2190, 0x2190});
            Row(d, 0x40, 2, {0x001D, 0x101D, 0x101D, 0x101D});
            Row(d, 0x48, 2, {0x000F, 0x000F, 0x000F, 0x000F});
            Row(d, 0x50, 2, {0x00FF, 0x00FF, 0x00FF, 0x00FF});
            Row(d, 0x60, 1, {0x02, 0x12, 0x22, 0x32});
            Row(d, 0x61, 1, {0xFE, 0xFE, 0xFE, 0xFE});
            Row(d, 0x68, 2, {0x0050, 0x0050, 0x0050, 0x0050});
            Row(d, 0x70, 2, {0x0004, 0x0004, 0x0004, 0x0004});
            Row(d, 0x80, 2, {0x73A1, 0x33A1, 0x33A1, 0x33A1});
            Row(d, 0xA0, 2, {0x007F, 0x007F, 0x007F, 0x007F});
        }
        break;
    case Family::GS85: {
        // The byte at 1Dh depends on the id. It is 0x1F for the two ids that GS85Ports gives three
        // ports. It is 0x41 only for 0x8606 under vendor 0x10B5, so 0x8606 of any other vendor
        // keeps 0x7F.
        uint8_t buffer = 0x7F;
        if (device == 0x4E84 || device == 0x4E85) buffer = 0x1F;
        if (vendor == 0x10B5 && device == 0x8606) buffer = 0x41;
        // Unlike the other families, GS85 writes the vendor argument at both 02h and 08h. It also
        // sets three words at 142h to 147h, past the 100h boundary and outside every grid.
        Apply(d, {{0x00, 2, 0x1516}, {0x02, 2, vendor}, {0x04, 2, device}, {0x06, 2, 0x0886}, {0x08, 2, vendor},
                  {0x0A, 2, device}, {0x0C, 2, 0x4231}, {0x0E, 2, 0x116B}, {0x10, 2, 0x0A73}, {0x12, 2, 0x76B5},
                  {0x14, 2, 0x70A7}, {0x1A, 2, 0x3333}, {0x1C, 1, 0x08}, {0x1D, 1, buffer}, {0x142, 2, 0x0080},
                  {0x144, 2, 0x0200}, {0x146, 2, 0x0800}});
        // Ports 0 to 5 and the seventh entry that no field shows.
        auto seven = [&](unsigned base, uint32_t port0, uint32_t others) {
            // Entry 0 gets port0, and entries 1 to 6 get `others`. For base 0x80 that puts 0x7381
            // at 80h and 0x3381 at 82h through 8Ch.
            Row(d, base, 2, {port0, others, others, others, others, others, others});
        };
        seven(0x20, 0x0080, 0x0080);
        seven(0x30, 0x2190, 0x2190);
        seven(0x40, 0x001D, 0x101D);
        seven(0x50, 0x00FF, 0x00FF);
        // Written as words here. The low byte and high byte of each entry are the two per-port
        // bytes that GS73 writes as separate rows at 60h and 61h.
        Row(d, 0x60, 2, {0xFE02, 0xFE12, 0xFE22, 0xFE32, 0xFE42, 0xFE52, 0xFE62});
        seven(0x70, 0x0004, 0x0004);
        seven(0x80, 0x7381, 0x3381);
        Row(d, 0xC0, 2, {0x000F, 0x000F, 0x000F, 0x000F, 0x000F, 0x000F, 0x000F, 0x000F});  // and CEh
        seven(0xF0, 0x6079, 0x6079);
        seven(0x100, 0x007F, 0x007F);
        seven(0x110, 0x0050, 0x0050);
        seven(0x130, 0x0004, 0x0004);
        break;
    }
    }
    // Returned whole, with zeros past the family's length. Callers that compare only a prefix cut
    // it with DefaultLength or a chip's length.
    return d;
}

// The number of leading bytes that loadDefaultEEPROM is expected to write. For MS61, 176 (B0h)
// reaches past the five-entry row at A0h, which ends at A9h.
unsigned DefaultLength(Family family) {
    switch (family) {
    case Family::MS61: return 176;
    case Family::GS85: return 352;
    default: return 256;
    }
}

// Inclusive at both ends: Range(0x02, 0x0E) holds 13 offsets.
std::set<unsigned> Range(unsigned first, unsigned last) {
    std::set<unsigned> bytes;
    for (unsigned b = first; b <= last; ++b) bytes.insert(b);
    return bytes;
}

// The first `length` bytes from each base.
std::set<unsigned> Blocks(std::initializer_list<unsigned> bases, unsigned length) {
    // Each base contributes `length` bytes. The callers pass 2 * ports, so with 3 ports a row at
    // 0x20 covers 20h to 25h.
    std::set<unsigned> bytes;
    for (unsigned base : bases)
        for (unsigned b = base; b < base + length; ++b) bytes.insert(b);
    return bytes;
}

// `a` is taken by value, so the caller's set is left unchanged and the merged copy is returned.
std::set<unsigned> Union(std::set<unsigned> a, const std::set<unsigned>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// One notebook page under test, together with the expectations the tests derive for it.
struct PageCase {
    const char* name;
    int number;  // row of the frame's page table
    Family family;
    // The tests use back() as the id with the most ports: 0x6B61, 0x4E73, 0x4F73 and 0x8606 each
    // give their family's largest port count.
    std::vector<uint16_t> deviceIds;
    // The ports the page shows live for a device id, and the bytes it then covers.
    int (*ports)(uint16_t deviceId);
    // Given a live port count, the exact set of image offsets the page's live boxes must show.
    // CheckShown's result is compared against it.
    std::set<unsigned> (*covers)(int ports);
};

// Only 0x6A61 and 0x6B61 give four ports; every other id gives three.
int MS61Ports(uint16_t id) { return id == 0x6A61 || id == 0x6B61 ? 4 : 3; }
// Shared by the GS73 and GS73L grid pages. 0x4E73 and 0x4F73 give four ports, and the other ids
// give three.
int GS73Ports(uint16_t id) { return id == 0x4E73 || id == 0x4F73 ? 4 : 3; }
// The reverse of the others: the two listed ids give three ports, and every other id gives six.
int GS85Ports(uint16_t id) { return id == 0x4E84 || id == 0x4E85 ? 3 : 6; }
// Used for pages without a grid. Their boxes all have port -1, which is below 0, so every box
// still counts as live.
int NoGrid(uint16_t) { return 0; }

// A function-local static, built on the first call and shared by every test after that.
const std::vector<PageCase>& Pages() {
    static const std::vector<PageCase> pages = {
        {"MS61", kPageEepromMS61, Family::MS61, {0x6A52, 0x6A61, 0x6B52, 0x6B61}, MS61Ports,
         [](int ports) {
             // The MS61 page holds fields from 02h to 0Eh plus a grid. Each of its ten rows covers
             // 2 * ports bytes from its base.
             return Union(Range(0x02, 0x0E),
                          Blocks({0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xA0}, 2 * unsigned(ports)));
         }},
        {"GS73", kPageEepromGS73, Family::GS73, {0x4E71, 0x4E72, 0x4E73}, NoGrid,
         [](int) { return Range(0x02, 0x1F); }},
        {"GS73_2", kPageEepromGS73_2, Family::GS73, {0x4E71, 0x4E72, 0x4E73}, GS73Ports,
         [](int ports) {
             // Rows sit every 10h; with four ports a row fills only its first 8 bytes.
             return Blocks({0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0},
                           2 * unsigned(ports));
         }},
        {"GS73L", kPageEepromGS73L, Family::GS73L, {0x4F71, 0x4F72, 0x4F73}, NoGrid,
         [](int) { return Range(0x02, 0x1F); }},
        {"GS73L_2", kPageEepromGS73L_2, Family::GS73L, {0x4F71, 0x4F72, 0x4F73}, GS73Ports,
         [](int ports) {
             // Rows sit every 8 bytes, so four two-byte ports fill each row exactly, with no gap.
             return Blocks({0x20, 0x28, 0x30, 0x38, 0x40, 0x48, 0x50, 0x58, 0x60, 0x68, 0x70, 0x78, 0x80, 0x88, 0x90,
                            0x98, 0xA0},
                           2 * unsigned(ports));
         }},
        {"GS85", kPageEepromGS85, Family::GS85, {0x4E84, 0x4E85, 0x4E80, 0x4E81, 0x4E86, 0x4F81, 0x8606}, NoGrid,
         [](int) { return Union(Union(Range(0x02, 0x1F), {0x140}), Range(0x142, 0x147)); }},
        {"GS85_2", kPageEepromGS85_2, Family::GS85, {0x4E84, 0x4E85, 0x4E80, 0x4E81, 0x4E86, 0x4F81, 0x8606},
         GS85Ports,
         [](int ports) {
             // The last row at 150h lies past the fields at 140h to 147h, which belong to the
             // other GS85 page.
             return Blocks({0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0, 0x100,
                            0x110, 0x120, 0x130, 0x150},
                           2 * unsigned(ports));
         }},
    };
    return pages;
}

// A linear search over Pages(). An unknown number throws std::logic_error instead of returning a
// reference to nothing.
const PageCase& PageOf(int number) {
    for (const PageCase& page : Pages())
        if (page.number == number) return page;
    throw std::logic_error("no such page");
}

// ---- The pages' controls, found through the engine and named by their labels.

const eepage::EepromPage& EngineOf(int number, wxWindow* page) {
    // The page number picks the panel type for the static_cast. Any number not listed falls
    // through to GS85_2, so callers pass only one of the seven page numbers.
    switch (number) {
    case kPageEepromMS61: return static_cast<wxPanelEEPROMMS61*>(page)->Fields();
    case kPageEepromGS73: return static_cast<wxPanelEEPROMGS73*>(page)->Fields();
    case kPageEepromGS73_2: return static_cast<wxPanelEEPROMGS73_2*>(page)->Fields();
    case kPageEepromGS73L: return static_cast<wxPanelEEPROMGS73L*>(page)->Fields();
    case kPageEepromGS73L_2: return static_cast<wxPanelEEPROMGS73L_2*>(page)->Fields();
    case kPageEepromGS85: return static_cast<wxPanelEEPROMGS85*>(page)->Fields();
    default: return static_cast<wxPanelEEPROMGS85_2*>(page)->Fields();
    }
}

// The offsets a label prints in its last parentheses: "(20h/22h/24h/26h)".
std::vector<unsigned> OffsetsIn(const std::string& label) {
    // rfind takes the last "(", so bracketed bit ranges in the name are skipped. For "PHY
    // Param2[14:0] (30h/32h/34h/36h)" the list is "30h/32h/34h/36h".
    size_t open = label.rfind('('), close = label.find(')', open);
    std::vector<unsigned> offsets;
    std::stringstream list(label.substr(open + 1, close - open - 1));
    // stoul with base 16 stops at the trailing 'h', so "32h" parses to 0x32. Surrounding spaces
    // are handled the same way.
    for (std::string part; std::getline(list, part, '/');) offsets.push_back(unsigned(std::stoul(part, nullptr, 16)));
    return offsets;
}

// One text box of a page, tied to the label it sits under and to the first byte that label gives
// for its port.
struct Box {
    wxTextCtrl* control;
    std::string label;
    int port;         // -1 for a field outside the grid
    unsigned offset;  // as the label prints it
};

// Field boxes come first, each with port -1 and its label's first offset. Then each grid row
// expands into one box per port, where port p takes the p-th offset in the row's label.
std::vector<Box> BoxesOf(const eepage::EepromPage& engine) {
    std::vector<Box> boxes;
    const eepage::PageSpec& spec = engine.Spec();
    for (size_t i = 0; i < spec.fields.size(); ++i)
        boxes.push_back({dynamic_cast<wxTextCtrl*>(engine.FieldControl(i)), spec.fields[i].label, -1,
                         OffsetsIn(spec.fields[i].label).at(0)});
    for (size_t g = 0; g < spec.grids.size(); ++g)
        for (size_t r = 0; r < spec.grids[g].rows.size(); ++r) {
            std::string label = spec.grids[g].rows[r].label;
            std::vector<unsigned> offsets = OffsetsIn(label);
            // A row label must list one offset per port. A mismatch is recorded here, and the at()
            // call below throws if the label has too few.
            EXPECT_EQ(offsets.size(), size_t(spec.grids[g].ports)) << label;
            for (int p = 0; p < spec.grids[g].ports; ++p)
                boxes.push_back({dynamic_cast<wxTextCtrl*>(engine.GridControl(g, r, size_t(p))), label, p,
                                 offsets.at(size_t(p))});
        }
    return boxes;
}

// The label must match exactly, leading and trailing spaces included, as in "  Revision ID (0Eh)".
// When nothing matches, a failure is recorded and nullptr is returned for the caller to assert on.
wxTextCtrl* BoxNamed(const eepage::EepromPage& engine, const std::string& label, int port = -1) {
    for (const Box& box : BoxesOf(engine))
        if (box.label == label && box.port == port) return box.control;
    ADD_FAILURE() << "no box \"" << label << "\" port " << port;
    return nullptr;
}

// Reads `width` bytes least significant first and builds the value from the top byte down. It
// prints 2 * width zero-padded uppercase digits, so bytes 3Ah, 1Ch with width 2 give "1C3A".
std::string Hex(const unsigned char* image, unsigned offset, unsigned width) {
    unsigned value = 0;
    // `i-- > 0` runs i from width - 1 down to 0, so the byte at offset + width - 1 ends up most
    // significant.
    for (unsigned i = width; i-- > 0;) value = value << 8 | image[offset + i];
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", int(2 * width), value);
    return text;
}

// Each live box shows the bytes its label names, as many as its digits take; the bytes of the
// live boxes, none shared, are returned.
std::set<unsigned> CheckShown(const eepage::EepromPage& engine, int livePorts, const unsigned char* image,
                              const std::string& what) {
    // Grows by each live box's bytes. A failed insert means two boxes claim the same byte.
    std::set<unsigned> covered;
    for (const Box& box : BoxesOf(engine)) {
        // Grid columns at or past livePorts are skipped. Field boxes have port -1 and so are
        // always checked.
        if (box.port >= livePorts) continue;
        std::string text = box.control->GetValue().ToStdString();
        // The width comes from the shown text: four digits mean a word, two mean a byte. Any other
        // length fails the next check, and the comparison is then made at the truncated width.
        unsigned width = unsigned(text.size()) / 2;
        EXPECT_TRUE(width == 1 || width == 2) << what << " " << box.label << " shows " << text;
        EXPECT_EQ(text, Hex(image, box.offset, width)) << what << " " << box.label << " port " << box.port;
        for (unsigned b = box.offset; b < box.offset + width; ++b)
            EXPECT_TRUE(covered.insert(b).second) << what << ": byte " << std::hex << b << " shown twice";
    }
    return covered;
}

// One page created by the frame's binding in a notebook of a shown frame, as the frame does.
class PageHost {
public:
    // Built through the same page-table row that the frame uses: its binding, window id and title.
    // The frame is shown so the controls exist as they would in the application.
    explicit PageHost(const PageCase& page) : m_case(page), m_binding(*PageRow(page.number).binding) {
        m_frame = new wxFrame(nullptr, wxID_ANY, page.name, wxDefaultPosition, wxSize(830, 550));
        auto* book = new wxNotebook(m_frame, wxID_ANY);
        m_page = m_binding.create(book, PageRow(page.number).windowId, wxDefaultPosition, wxSize(300, -1),
                                  wxTAB_TRAVERSAL);
        book->AddPage(m_page, PageRow(page.number).title, true);
        m_frame->Show();
    }
    // Destroy, the usual way to close a wxWidgets top-level window, also takes the notebook and
    // the page with it.
    ~PageHost() { m_frame->Destroy(); }

    // The device id goes into the record before the call, because that id is how the page decides
    // which port columns are live.
    void Show(uint16_t device, Image& image) {
        m_record.usDeviceId = device;
        m_binding.showEEPROM(m_page, m_record, image.data());
    }
    // The same record-then-call order as Show. The result tells whether every box held valid text.
    CollectResult Collect(uint16_t device, Image& image) {
        m_record.usDeviceId = device;
        return m_binding.collectEEPROM(m_page, m_record, image.data());
    }
    void LoadDefault(uint16_t vendor, uint16_t device, Image& image) {
        m_binding.loadDefaultEEPROM(m_page, vendor, device, image.data());
    }
    const eepage::EepromPage& Engine() const { return EngineOf(m_case.number, m_page); }

private:
    const PageCase& m_case;
    const PageBinding& m_binding;
    // Value-initialised. The tests set only usDeviceId before each call.
    DeviceRecord m_record{};
    wxFrame* m_frame;
    wxPanel* m_page;
};

// 0x8606 maps to 0x10B5 and every other id to 0x1C3A. This matches the GS85 default branch, which
// keys the buffer byte to that pair.
uint16_t VendorOf(uint16_t device) { return device == 0x8606 ? 0x10B5 : 0x1C3A; }

// A box's new text and the bytes it must collect.
struct Edit {
    int page;
    const char* label;  // the box: its label and its port (-1 outside the grid)
    int port;
    const char* text;
    unsigned offset;
    // The bytes that must appear at `offset` after a collect, least significant first. "1" in a
    // word field gives {0x01, 0x00}, and an empty box gives zeros at the field's width.
    std::vector<unsigned char> bytes;
};

// A page name and the device id in four hex digits, for example "GS85 8606", used to label
// failures.
std::string Named(const PageCase& page, uint16_t device) {
    char name[32];
    std::snprintf(name, sizeof name, "%s %04X", page.name, unsigned(device));
    return name;
}

}  // namespace

// For every page and device, the boxes must show exactly the bytes the labels name, and a collect
// must write back only those bytes.
TEST(SwitchEepromPages, EachBoxShowsAndCollectsTheBytesItsLabelNamesForThePortsTheDeviceHas) {
    for (const PageCase& page : Pages()) {
        // One page for every device: each device's check starts by showing a device with
        // every port, which sets every box.
        PageHost host(page);
        for (uint16_t device : page.deviceIds) {
            std::string what = Named(page, device);
            // `live` is this id's port count and `most` is the count of the last id; when `live`
            // is smaller, the grid has dead columns.
            const int live = page.ports(device);
            const int most = page.ports(page.deviceIds.back());
            std::vector<Box> boxes = BoxesOf(host.Engine());

            // First a device with every port, then this one: the columns it lacks are greyed and
            // show nothing of what the first showed.
            Image first = RandomImage(1);
            // Showing the full-port device first fills every column from seed 1. The next Show
            // must then clear and disable the columns this device lacks, not just leave them
            // alone.
            host.Show(page.deviceIds.back(), first);
            Image a = RandomImage(device);
            host.Show(device, a);
            std::set<unsigned> covered = CheckShown(host.Engine(), live, a.data(), what);
            EXPECT_EQ(covered, page.covers(live)) << what;
            for (const Box& box : boxes) {
                // rfind with position 0 acts as a starts-with test on the label.
                bool slot = box.label.rfind("Slot Capability", 0) == 0;
                if (box.port >= live) {
                    EXPECT_FALSE(box.control->IsEnabled()) << what << " " << box.label << " port " << box.port;
                    EXPECT_EQ(box.control->GetValue(), "") << what << " " << box.label << " port " << box.port;
                } else {
                    // Every live box is enabled except port 0 of a "Slot Capability" row, which is
                    // expected to stay disabled.
                    EXPECT_EQ(box.control->IsEnabled(), !(slot && box.port == 0)) << what << " " << box.label;
                }
            }
            // Fewer ports must cover strictly fewer bytes, so the dead columns are really
            // excluded.
            if (live < most) {
                EXPECT_LT(covered.size(), page.covers(most).size());
            }

            // Collected over the complement: exactly the covered bytes come from the boxes.
            Image b;
            // b is the complement of a, so every byte differs. After collect, a byte equals a[i]
            // only if some box wrote it, which shows exactly which bytes collect touched.
            for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<unsigned char>(~a[i]);
            // CollectResult converts to bool. False would mean a box held text that is not hex.
            ASSERT_TRUE(host.Collect(device, b)) << what;
            for (unsigned i = 0; i < kEepromImageSize; ++i)
                EXPECT_EQ(b[i], covered.count(i) ? a[i] : static_cast<unsigned char>(~a[i]))
                    << what << " byte " << std::hex << i;
        }
    }
}

// Each edit is typed into one box, and the collected image must change only at that field's offset
// and width.
TEST(SwitchEepromPages, EditsAreCollectedAtTheirFieldsWidthAndAnEmptiedBoxGivesZero) {
    const Edit cases[] = {
        {kPageEepromGS73, "Vendor ID (02h)", -1, "1234", 0x02, {0x34, 0x12}},
        {kPageEepromGS73, "XPIP_CSR5[23:16] (1Ch)", -1, "12", 0x1C, {0x12}},
        {kPageEepromGS73L, "XPIP_CSR6[7:5]/BUF_Ctrl[4:0] (1Dh)", -1, "34", 0x1D, {0x34}},
        {kPageEepromGS73, "PHY Param 3 (1Eh)", -1, "1", 0x1E, {0x01, 0x00}},
        {kPageEepromGS73_2, "PHY Param2[14:0] (30h/32h/34h/36h)", 1, "abcd", 0x32, {0xCD, 0xAB}},
        {kPageEepromGS73_2, "PM Data (51h/53h/55h/57h)", 0, "22", 0x51, {0x22}},
        {kPageEepromGS73L_2, "FTS No/RefClk diff/XPIP_CSR2[14:8](20h/22h/24h/26h)", 0, "", 0x20, {0x00, 0x00}},
        {kPageEepromGS73L_2, "TC/VC0 Map(61h/63h/65h/67h)", 2, "", 0x65, {0x00}},
        {kPageEepromMS61, "TC/VC0 Map (21h/23h/25h/27h)", 1, "7", 0x23, {0x07}},
        {kPageEepromMS61, "  Revision ID (0Eh)", -1, "A", 0x0E, {0x0A}},
        {kPageEepromGS85, "x1 CPLD Flow Control Threshold (142h)", -1, "", 0x142, {0x00, 0x00}},
        {kPageEepromGS85, "CPLD Flow COntrol Enable (140h)", -1, "a", 0x140, {0x0A}},
        {kPageEepromGS85, "PHY Param 1 (12h) ", -1, "12", 0x12, {0x12, 0x00}},
        {kPageEepromGS85_2, "PWR_SAVING (150h/152h/154h/156h/158h/15Ah)", 5, "BEEF", 0x15A, {0xEF, 0xBE}},
    };
    // One page of each number for every edit on it: each edit starts with a show, which
    // sets every box.
    std::map<int, std::unique_ptr<PageHost>> hosts;
    // Each page number gets one PageHost, made on first use and reused for later edits on that
    // page, since every edit starts with a full Show.
    for (const Edit& c : cases) {
        const PageCase& page = PageOf(c.page);
        std::unique_ptr<PageHost>& made = hosts[c.page];
        if (!made) made = std::make_unique<PageHost>(page);
        PageHost& host = *made;
        // The id with the most ports, so every grid box named in the cases is live.
        uint16_t device = page.deviceIds.back();
        Image image = RandomImage(5);
        host.Show(device, image);
        wxTextCtrl* box = BoxNamed(host.Engine(), c.label, c.port);
        ASSERT_TRUE(box);
        // ChangeValue sets the text without sending a text event, so only the collect reads it.
        box->ChangeValue(c.text);
        // Every byte except the edited field must come back as shown from the random image.
        Image want = image;
        std::copy(c.bytes.begin(), c.bytes.end(), want.begin() + c.offset);
        ASSERT_TRUE(host.Collect(device, image)) << c.label;
        EXPECT_EQ(image, want) << page.name << " " << c.label << " '" << c.text << "'";
    }
    // Text that is no hexadecimal number stops the collect and names the box.
    std::unique_ptr<PageHost>& made = hosts[kPageEepromGS85_2];
    if (!made) made = std::make_unique<PageHost>(PageOf(kPageEepromGS85_2));
    PageHost& host = *made;
    Image image = RandomImage(6);
    host.Show(0x4E81, image);
    // 'G' is not a hex digit, so this box cannot be collected.
    BoxNamed(host.Engine(), "Hotplug_CSR (120h/122h/124h/126h/128h/12Ah)", 4)->ChangeValue("12G4");
    Image before = image;
    CollectResult result = host.Collect(0x4E81, image);
    EXPECT_FALSE(result);
    // The result names the failing box by its row label and port.
    EXPECT_EQ(result.field, "Hotplug_CSR (120h/122h/124h/126h/128h/12Ah), Port 4");
    // A failed collect leaves the whole image as it was, including boxes that were valid.
    EXPECT_EQ(image, before);
}

// For each page and device, loading the defaults must produce DefaultOf's bytes and the page must
// then show them.
TEST(SwitchEepromPages, DefaultContentOfEveryFamilyAndDeviceFillsTheImageAndThePage) {
    for (const PageCase& page : Pages()) {
        std::vector<std::pair<uint16_t, uint16_t>> ids;
        for (uint16_t device : page.deviceIds) ids.push_back({VendorOf(device), device});
        // 0x8606 under vendor 0x1C3A checks that the 0x41 buffer byte depends on the vendor too.
        if (page.family == Family::GS85) ids.push_back({0x1C3A, 0x8606});  // 0x8606 of another vendor
        PageHost host(page);  // one page for every device: the defaults set every box
        for (auto [vendor, device] : ids) {
            std::string what = Named(page, device);
            const unsigned length = DefaultLength(page.family);
            Image image;
            // Filling with 0xA5 makes any write past DefaultLength visible.
            image.fill(0xA5);
            host.LoadDefault(vendor, device, image);
            Image want = DefaultOf(page.family, vendor, device);
            // Only the first `length` bytes of DefaultOf are expected; the rest must still be
            // 0xA5.
            std::fill(want.begin() + length, want.end(), 0xA5);  // the bytes behind stay
            EXPECT_EQ(image, want) << what;
            CheckShown(host.Engine(), page.ports(device), image.data(), what + " shown");
            // A second call changes nothing more.
            host.LoadDefault(vendor, device, image);
            EXPECT_EQ(image, want) << what;
        }
    }
}

// ---- Through the main window.

namespace {

// One switch on the demo machine, with the notebook pages it brings up.
struct Chip {
    const char* at;  // the list line's start
    machine::Bdf bdf;
    Family family;
    uint16_t vendor, device;
    // Expected in the device entry's usEepromLength, and used as the prefix of the chip's contents
    // that the pages read and the defaults replace.
    unsigned length;  // the catalogue's content length
    std::vector<int> pages;
};

const Chip kDemoChips[] = {
    {"22:00:0", {0x22, 0x00, 0}, Family::MS61, 0x1C3A, 0x6A61, 0xA8, {kPageEepromMS61}},
    {"12:00:0", {0x12, 0x00, 0}, Family::GS73, 0x1C3A, 0x4E73, 0x100, {kPageEepromGS73, kPageEepromGS73_2}},
    {"2E:00:0", {0x2E, 0x00, 0}, Family::GS73L, 0x1C3A, 0x4F73, 0x100, {kPageEepromGS73L, kPageEepromGS73L_2}},
    {"16:00:0", {0x16, 0x00, 0}, Family::GS85, 0x1C3A, 0x4E81, 0x160, {kPageEepromGS85, kPageEepromGS85_2}},
    {"1A:00:0", {0x1A, 0x00, 0}, Family::GS85, 0x10B5, 0x8606, 0x160, {kPageEepromGS85, kPageEepromGS85_2}},
    {"42:00:0", {0x42, 0x00, 0}, Family::GS85, 0x1C3A, 0x4E85, 0x160, {kPageEepromGS85, kPageEepromGS85_2}},
};

// True only if the page is currently one of the notebook's pages.
bool InNotebook(frametest::FrameRun& run, wxWindow* page) {
    std::vector<wxWindow*> pages = run.Pages();
    return std::find(pages.begin(), pages.end(), page) != pages.end();
}

const eepage::EepromPage& EngineIn(frametest::FrameRun& run, int number) {
    return EngineOf(number, run.frame->Page(number));
}

// Copies the first `length` bytes. The caller keeps `length` within bytes.size().
std::vector<uint8_t> Head(const std::vector<uint8_t>& bytes, unsigned length) {
    return {bytes.begin(), bytes.begin() + length};
}

// The byte address of each word where the two contents differ.
std::vector<uint32_t> ChangedWords(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    std::vector<uint32_t> words;
    for (uint32_t w = 0; w + 1 < a.size(); w += 2)
        if (a[w] != b[w] || a[w + 1] != b[w + 1]) words.push_back(w);
    return words;
}

}  // namespace

// Selecting each demo switch must show its chip's contents on each of its pages, and those
// contents must differ from the family defaults.
TEST(SwitchEepromPagesThroughTheFrame, SelectingEachSwitchShowsItsEepromWhichIsNotTheDefault) {
    testsupport::TempDir state;
    frametest::FrameRun run(frametest::DemoMachine(state.Path()));
    for (const Chip& chip : kDemoChips) {
        SCOPED_TRACE(chip.at);
        auto part = machine::FindEeprom(run.Machine(), chip.bdf);
        ASSERT_TRUE(part) << "the demo machine gives the switch an EEPROM";
        ASSERT_GE(run.Select(chip.at), 0);
        // The list line's index also indexes g_arrDevices, where the catalogue length for the
        // selected chip is kept.
        EXPECT_EQ(g_arrDevices[size_t(run.IndexOf(chip.at))].usEepromLength, chip.length);
        std::vector<uint8_t> contents = Head(part->Contents(), chip.length);
        // ep is expected to hold the bytes read at selection. Only the first chip.length bytes are
        // compared.
        EXPECT_EQ(std::vector<uint8_t>(ep, ep + chip.length), contents) << "read at selection";
        Image image;
        // Bytes past the chip's length are filled with 0xFF; only the live boxes inside the length
        // are checked.
        image.fill(0xFF);
        std::copy(contents.begin(), contents.end(), image.begin());
        for (int number : chip.pages) {
            ASSERT_TRUE(InNotebook(run, run.frame->Page(number))) << PageOf(number).name;
            CheckShown(EngineIn(run, number), PageOf(number).ports(chip.device), image.data(), PageOf(number).name);
        }
        // A board maker's content: "Read" and "Load Default Content" show different values.
        Image defaults = DefaultOf(chip.family, chip.vendor, chip.device);
        // If the demo chip held the defaults, the show check above could not tell a read from a
        // default load.
        EXPECT_NE(std::vector<uint8_t>(defaults.begin(), defaults.begin() + chip.length), contents);
    }
}

// Loading the defaults and then programming must put exactly the default prefix on each demo chip.
TEST(SwitchEepromPagesThroughTheFrame, DefaultsProgrammedReachTheChipExactly) {
    // One window for every switch: each has its own chip.
    testsupport::TempDir state;
    frametest::FrameRun run(frametest::DemoMachine(state.Path()));
    for (const Chip& chip : kDemoChips) {
        SCOPED_TRACE(chip.at);
        auto part = machine::FindEeprom(run.Machine(), chip.bdf);
        ASSERT_TRUE(part);
        ASSERT_GE(run.Select(chip.at), 0);
        std::vector<uint8_t> before = part->Contents();

        // Loading the defaults changes only what the pages show and hold; the chip changes only at
        // Program.
        run.Menu(ID_MENU_LOAD_DEFAULT_CONTENT);
        EXPECT_EQ(run.Status(), "Done");
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(run.Status(), "Programming OK");

        Image defaults = DefaultOf(chip.family, chip.vendor, chip.device);
        std::vector<uint8_t> want = before;
        // Only the first chip.length default bytes replace the chip's contents; anything beyond
        // stays as before.
        std::copy(defaults.begin(), defaults.begin() + chip.length, want.begin());
        EXPECT_EQ(part->Contents(), want);
        // Word 0 carries the 1516h that every family's default writes at 00h.
        EXPECT_EQ(part->Word(0), 0x1516) << "the signature word";
        // The pages show what was programmed.
        for (int number : chip.pages)
            CheckShown(EngineIn(run, number), PageOf(number).ports(chip.device), defaults.data(), PageOf(number).name);
    }
}

// A few edits per chip, above FFh included, must change only their own bytes and write only the
// words that changed.
TEST(SwitchEepromPagesThroughTheFrame, OneEditOfEachKindReachesOnlyItsBytesAboveFFhToo) {
    struct Case {
        const Chip& chip;
        std::vector<Edit> edits;
    } cases[] = {
        {kDemoChips[0],
         {{kPageEepromMS61, "  Misc 2 (0Ch)", -1, "1234", 0x0C, {0x34, 0x12}},
          {kPageEepromMS61, "  Revision ID (0Eh)", -1, "7", 0x0E, {0x07}},
          {kPageEepromMS61, "PHY Parameter (90h/92h/94h/96h)", 3, "0abc", 0x96, {0xBC, 0x0A}},
          {kPageEepromMS61, "TC/VC0 Map (21h/23h/25h/27h)", 2, "5", 0x25, {0x05}}}},
        {kDemoChips[1],
         {{kPageEepromGS73, "XPIP_CSR5[23:16] (1Ch)", -1, "12", 0x1C, {0x12}},
          {kPageEepromGS73, "PHY TX Margin Param (0Eh)", -1, "", 0x0E, {0x00, 0x00}},
          {kPageEepromGS73_2, "XPIP_CSR5[31:24] (81h/83h/85h/87h)", 3, "44", 0x87, {0x44}},
          {kPageEepromGS73_2, "Acknowledge Latency Timer (E0h/E2h/E4h/E6h)", 1, "00FF", 0xE2, {0xFF, 0x00}}}},
        {kDemoChips[2],
         {{kPageEepromGS73L, "Subsystem ID (0Ah)", -1, "4F7A", 0x0A, {0x7A, 0x4F}},
          {kPageEepromGS73L_2, "TC/VC0 Map(61h/63h/65h/67h)", 2, "", 0x65, {0x00}},
          {kPageEepromGS73L_2, "MAC CSR(58h/5Ah/5Ch/5Eh)", 3, "BEEF", 0x5E, {0xEF, 0xBE}}}},
        {kDemoChips[3],
         {{kPageEepromGS85, "CPLD Flow COntrol Enable (140h)", -1, "0", 0x140, {0x00}},
          {kPageEepromGS85, "x4 CPLD Flow Control Threshold (146h)", -1, "1000", 0x146, {0x00, 0x10}},
          {kPageEepromGS85_2, "Hotplug_CSR (120h/122h/124h/126h/128h/12Ah)", 4, "8001", 0x128, {0x01, 0x80}},
          {kPageEepromGS85_2, "PWR_SAVING (150h/152h/154h/156h/158h/15Ah)", 5, "7", 0x15A, {0x07, 0x00}}}},
        {kDemoChips[4],
         {{kPageEepromGS85, "BUF_Ctrl[7:0] (1Dh)", -1, "40", 0x1D, {0x40}},
          {kPageEepromGS85, "x1 CPLD Flow Control Threshold (142h)", -1, "", 0x142, {0x00, 0x00}},
          {kPageEepromGS85_2, "L1 PM CSR&Cap./LTSSM_CSR (110h/112h/114h/116h/118h/11Ah)", 0, "0150", 0x110,
           {0x50, 0x01}},
          {kPageEepromGS85_2, "PWR_SAVING (150h/152h/154h/156h/158h/15Ah)", 0, "0002", 0x150, {0x02, 0x00}}}},
        {kDemoChips[5],
         {{kPageEepromGS85, "x2 CPLD Flow Control Threshold (144h)", -1, "0180", 0x144, {0x80, 0x01}},
          {kPageEepromGS85_2, "PWR_SAVING (150h/152h/154h/156h/158h/15Ah)", 2, "000F", 0x154, {0x0F, 0x00}},
          {kPageEepromGS85_2, "MAC_CSR1 (130h/132h/134h/136h/138h/13Ah)", 1, "0004", 0x132, {0x04, 0x00}}}},
    };
    // One window for every switch: each has its own chip.
    testsupport::TempDir state;
    frametest::FrameRun run(frametest::DemoMachine(state.Path()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chip.at);
        auto part = machine::FindEeprom(run.Machine(), c.chip.bdf);
        ASSERT_TRUE(part);
        ASSERT_GE(run.Select(c.chip.at), 0);
        std::vector<uint8_t> before = part->Contents();
        std::vector<uint8_t> want = before;
        for (const Edit& edit : c.edits) {
            wxTextCtrl* box = BoxNamed(EngineIn(run, edit.page), edit.label, edit.port);
            ASSERT_TRUE(box && box->IsEnabled()) << edit.label;
            box->ChangeValue(edit.text);
            std::copy(edit.bytes.begin(), edit.bytes.end(), want.begin() + edit.offset);
        }
        // An edit that writes bytes the chip already holds would not prove a write, so each case
        // must change something.
        ASSERT_NE(want, before) << "every case changes the chip";
        // Cleared right before Program, so only that write counts in the comparison below.
        part->Stats().writtenAddresses.clear();
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(run.Status(), "Programming OK");
        EXPECT_EQ(part->Contents(), want);
        // Each changed word is written at its own address, and nothing else is written.
        EXPECT_EQ(part->Stats().writtenAddresses, ChangedWords(before, want));
    }
}

// A part with fewer ports must keep its missing columns empty and disabled, even after a part with
// every port has been shown, and programming must keep their bytes.
TEST(SwitchEepromPagesThroughTheFrame, APartWithFewerPortsShowsNothingInTheColumnsItLacksAndKeepsTheirBytes) {
    // Pairs of one family on one machine: the part with fewer ports first, then the one with
    // every port, then the first again. Both EEPROMs start with distinct patterns, so that a
    // box showing the other part's value is seen.
    struct Pair {
        const char* controller;
        Family family;
        uint16_t few, all;
        unsigned length;  // of the part with fewer ports
        int page;         // the page with the port grid
    } pairs[] = {
        {"command_dc", Family::MS61, 0x6A52, 0x6A61, 0xA6, kPageEepromMS61},
        {"command_bc", Family::GS73, 0x4E72, 0x4E73, 0x100, kPageEepromGS73_2},
        {"command_bc", Family::GS73L, 0x4F71, 0x4F73, 0x100, kPageEepromGS73L_2},
        {"address_data_a0", Family::GS85, 0x4E84, 0x4E80, 0x160, kPageEepromGS85_2},
    };
    // Space-separated hex bytes (i * seed + 0x11) & 0xFF. Seed 13 gives 11 1E 2B … and seed 7
    // gives 11 18 1F …, so the two parts of a pair differ from byte 1 on.
    auto pattern = [](unsigned seed, unsigned length) {
        std::string text;
        for (unsigned i = 0; i < length; ++i) {
            char byte[4];
            std::snprintf(byte, sizeof byte, i ? " %02X" : "%02X", (i * seed + 0x11) & 0xFF);
            text += byte;
        }
        return text;
    };
    std::string json = R"({"functions": [)";
    // Buses are numbered from 1 in the order of pairs: each pair's fewer-port part first, then its
    // every-port part.
    int bus = 1;
    for (const Pair& pair : pairs)
        for (uint16_t device : {pair.few, pair.all}) {
            char head[160];
            std::snprintf(head, sizeof head,
                          R"({"at": "%02x:00.0", "vendor": "0x1C3A", "device": "0x%04X", "class": "0x060400", )", bus,
                          unsigned(device));
            // The initial pattern covers the whole content length, which is not always
            // pair.length.
            unsigned length = pair.family == Family::GS85 ? 0x160 : 0x100;
            // A comma goes before every entry except the first, because bus is tested before it is
            // incremented.
            json += std::string(bus++ > 1 ? ", " : "") + head + R"("eeprom": {"controller": ")" + pair.controller +
                    R"(", "initial": ")" + pattern(device == pair.few ? 13 : 7, length) + "\"}}";
        }
    json += "]}";
    testsupport::TempDir state;
    frametest::FrameRun run(testsupport::MachineFromJson(json, state.Path()));
    // Four pairs with two functions each.
    ASSERT_EQ(run.Count(), 8);

    // Reset so the walk below meets the buses in the same order the JSON gave them.
    bus = 1;
    for (const Pair& pair : pairs) {
        const PageCase& page = PageOf(pair.page);
        SCOPED_TRACE(page.name);
        char few[16], all[16];
        // The "%02X:00:0" form matches the start of the list lines, as in kDemoChips.
        std::snprintf(few, sizeof few, "%02X:00:0", bus);
        std::snprintf(all, sizeof all, "%02X:00:0", bus + 1);
        auto fewPart = machine::FindEeprom(run.Machine(), {uint8_t(bus), 0, 0});
        ASSERT_TRUE(fewPart);
        bus += 2;
        const int fewPorts = page.ports(pair.few), allPorts = page.ports(pair.all);
        ASSERT_LT(fewPorts, allPorts);

        // The columns the part lacks are greyed and show nothing: selected first after start,
        // and after the part with every port, whose values stay out of them. An edit of a live
        // box is programmed and the bytes of the lacking columns stay as read.
        ASSERT_GE(run.Select(few), 0);
        for (const Box& box : BoxesOf(EngineIn(run, pair.page)))
            if (box.port >= fewPorts) {
                EXPECT_FALSE(box.control->IsEnabled()) << box.label;
                EXPECT_EQ(box.control->GetValue(), "") << box.label << " port " << box.port;
            }
        // Showing the full part and then the smaller one again checks that the full part's values
        // do not stay in the dead columns.
        ASSERT_GE(run.Select(all), 0);
        ASSERT_GE(run.Select(few), 0);
        std::vector<uint8_t> before = fewPart->Contents();
        std::vector<Box> boxes = BoxesOf(EngineIn(run, pair.page));
        for (const Box& box : boxes)
            if (box.port >= fewPorts) {
                EXPECT_FALSE(box.control->IsEnabled()) << box.label;
                EXPECT_EQ(box.control->GetValue(), "") << box.label << " port " << box.port;
            }
        // Field boxes carry port -1 and grid boxes come in row order, so this is port 1 of the
        // first grid row. It is live, because every port count here is at least three.
        const Box& first = *std::find_if(boxes.begin(), boxes.end(), [](const Box& box) { return box.port == 1; });
        // "1" in a word box is collected as 01h 00h.
        first.control->ChangeValue("1");  // port 1 of the first grid row, a word
        std::vector<uint8_t> want = before;
        want[first.offset] = 0x01;
        want[first.offset + 1] = 0x00;
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(run.Status(), "Programming OK");
        EXPECT_EQ(fewPart->Contents(), want);

        // "Load Default Content" and "Program": the whole default content, the entries of the
        // ports the part lacks included, as far as the part's content goes.
        run.Menu(ID_MENU_LOAD_DEFAULT_CONTENT);
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(run.Status(), "Programming OK");
        // Built for the part with fewer ports. The default bytes for the ports it lacks are still
        // expected up to pair.length.
        Image defaults = DefaultOf(pair.family, 0x1C3A, pair.few);
        std::copy(defaults.begin(), defaults.begin() + pair.length, want.begin());
        EXPECT_EQ(fewPart->Contents(), want);

        // The part with every port refills and enables them.
        ASSERT_GE(run.Select(all), 0);
        // ep is expected to hold the every-port part's bytes read at this selection.
        CheckShown(EngineIn(run, pair.page), allPorts, ep, page.name);
        for (const Box& box : BoxesOf(EngineIn(run, pair.page)))
            if (box.port >= fewPorts) {
                // Selecting the part with every port must enable the columns that were dead for
                // the smaller part.
                EXPECT_TRUE(box.control->IsEnabled()) << box.label;
            }
    }
}
