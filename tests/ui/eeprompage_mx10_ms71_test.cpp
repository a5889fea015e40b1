// The EEPROM pages of the MX10 switches (two pages) and of the MS71 switches: their boxes,
// labels, ids, typing limits and columns, the sizer flags of their rows, what each page shows
// and collects (the two MX10 pages together, never sharing a byte), the boxes that are
// disabled, the defaults, and, through the main window, the demo machine's MX-10 and MS-71.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/ids.h"
#include "app/page_table.h"
#include "eeprompage_large_support.h"
#include "machine/sim_eeprom.h"
#include "pages/eeprom/eeprom_ms71.h"
#include "pages/eeprom/eeprom_mx10.h"
#include "pages/eeprom/engine/eeprom_page.h"

namespace {

using namespace largepages;

// Marks a grid column with no byte behind it. Coverage and ExpectShown skip such columns, and the
// show test expects such a box to be disabled and empty.
constexpr unsigned kNone = 0xFFFF;  // a grid box that holds no field

// A box of the header rows, as the Parts' tables give it; "DDDD" stands for the device id.
struct HeaderBox {
    // The label text exactly as FindLabel must find it, leading spaces included.
    std::string label;
    // The byte offset of the field in the image and its width in bytes (1 or 2). The box shows and
    // accepts 2 * width hex digits.
    unsigned offset, width;
    int id;
    // The text the box shows after a default load. WithDevice turns "DDDD" into the device id,
    // such as "7D10".
    std::string byDefault;
};

// A grid row: the field of each column, the boxes' ids, the defaults by column.
struct GridLine {
    std::string label;
    // One width for every column of the row. The box limit and the hex digits shown are 2 * width.
    unsigned width;
    // One offset per column, in column order; kNone where the column has no field.
    std::vector<unsigned> offsets;
    std::vector<int> ids;
    std::vector<std::string> defaults;  // one for every column, or one per column
    // Example: 0b001 disables the port 0 box only, since bit p is read as disabledAtShow >> p & 1.
    unsigned disabledAtShow = 0;        // bit p: the box of column p is disabled by a show
    // A one-entry list serves every column. {"0030"} gives "0030" for columns 0, 1 and 2, while
    // {"02", "12", "22"} is read by column.
    std::string Default(size_t p) const { return defaults.size() == 1 ? defaults[0] : defaults[p]; }
};

// Everything the tests expect of one page. The page number selects the frame's page row, the
// engine class and, through Case, this entry.
struct PageCase {
    const char* name;
    int number;
    // Compared with both the tool tip and the help text of the panel.
    std::string tooltip;
    std::vector<HeaderBox> header;
    // One heading per column; the number of headings is also the column count used to count the
    // boxes.
    std::vector<std::string> headings;
    std::vector<GridLine> grid;
    // Ids of grid boxes expected to be disabled right after creation, before any show.
    std::vector<int> noFieldIds;      // boxes that stand for nothing: disabled from the start
    std::vector<std::string> image;   // the default content, 16 bytes a line, "L H" the device id
};

// MX10 page 1: port p of row r at the row's offset + 2p, ids 28009 + r, + 90, + 190.
GridLine Mx10Ports(const char* label, unsigned width, unsigned port0, int r, std::vector<std::string> defaults,
                   unsigned disabled = 0) {
    // Example: port0 0x10 and r = 1 give offsets 10h, 12h, 14h and ids 28010, 28100, 28200. With r
    // from 1, column 0 starts above the header ids, which run up to 28009.
    return {label, width, {port0, port0 + 2, port0 + 4}, {28009 + r, 28099 + r, 28199 + r}, defaults, disabled};
}
// MX10 page 2: function f of row r, ids 28600 + r, 28700 + r, 28800 + r.
GridLine Mx10Funcs(const char* label, unsigned width, std::vector<unsigned> offsets, int r,
                   std::vector<std::string> defaults) {
    // Example: r = 15 gives 28615, 28715, 28815. The first two are the noFieldIds of page 2, the
    // columns whose offset is kNone.
    return {label, width, offsets, {28600 + r, 28700 + r, 28800 + r}, defaults};
}
// MS71: port p of row r at the row's offset + 2p, ids 28010 + r, then 28000 + 100p + r.
GridLine Ms71Ports(const char* label, unsigned width, unsigned port0, int r, std::vector<std::string> defaults,
                   unsigned disabled = 0) {
    // Five ports for every MS71 row, so each defaults list has one entry or five.
    std::vector<unsigned> offsets;
    std::vector<int> ids;
    for (unsigned p = 0; p < 5; ++p) {
        offsets.push_back(port0 + 2 * p);
        // Example: r = 4 gives 28014, 28104, 28204, 28304, 28404. Column 0 at 28010 + r stays
        // clear of the header ids 28000 to 28006 that the uniqueness check counts with them.
        ids.push_back(p == 0 ? 28010 + r : 28000 + 100 * int(p) + r);
    }
    return {label, width, offsets, ids, defaults, disabled};
}

// Sixteen lines of 16 bytes, 256 in all, shared by both MX10 pages. Words are stored low byte
// first: "3A 1C" at 02h is the default "1C3A", and "L H" at 04h and 0Ah is the device id.
const std::vector<std::string> kMx10Image = {
    "16 15 3A 1C L H 06 08 3A 1C L H 0B 40 02 00",    "30 00 30 00 30 00 30 00 B3 21 D2 55 27 1E 00 00",
    "02 00 12 00 22 00 32 00 3A 1C 3A 1C 3A 1C 10 00", "00 00 00 00 00 00 00 00 1E 7D 1E 7D 1F 7D 10 90",
    "00 00 00 00 00 00 00 00 01 10 01 10 01 20 00 94", "FF 00 FF 00 FF 00 FF 00 03 0C 03 0C 03 0C 00 94",
    "04 00 04 00 04 00 04 00 3A 1C 3A 1C 3A 1C 10 00", "10 19 10 19 10 19 00 00 1E 7D 1E 7D 1F 7D 00 00",
    "1E 00 1E 00 1E 00 00 00 80 00 80 00 80 00 00 94", "81 00 81 00 81 00 00 00 8C 3E 8C 3E 8C 3E 00 94",
    "00 00 00 00 00 00 00 00 3F E0 3F E0 3F E0 00 00", "00 00 00 00 00 00 00 00 10 00 10 00 10 00 00 00",
    "00 00 00 00 00 00 00 00 11 00 11 00 11 00 14 14", "00 00 00 00 00 00 00 00 01 80 01 80 01 80 14 14",
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "FF FF FF FF FF FF FF FF 00 00 00 00 00 00 00 00",
};

const std::vector<PageCase>& Pages() {
    // Built once on first use. Case, PageHost and the tests keep references into this vector, so
    // it must outlive them.
    static const std::vector<PageCase> pages = {
        {"MX10 page 1", kPageEepromMX10, "EEPROM",
         {{"Vendor ID (02h)", 0x02, 2, 28000, "1C3A"},
          {"  Device ID (04h)", 0x04, 2, 28001, "DDDD"},
          {"  Misc 1 (06h)", 0x06, 2, 28002, "0806"},
          {"Sub Vendor ID (08h)", 0x08, 2, 28003, "1C3A"},
          {"  Subsystem ID (0Ah)", 0x0A, 2, 28004, "DDDD"},
          {"  Misc 2 (0Ch)", 0x0C, 2, 28006, "400B"},
          {"  Revision ID (0Eh)", 0x0E, 1, 28005, "02"},
          {"PHY Control 0 (18h)", 0x18, 2, 28007, "21B3"},
          {"  PHY Control 1 (1Ah)", 0x1A, 2, 28008, "55D2"},
          {"  PHY Control 2 (1Ch)", 0x1C, 2, 28009, "1E27"}},
         {"Port 0", "Port 1", "Port 2"},
         {Mx10Ports("FTS/RefClk/Scrambler Ctrl (10h/12h/14h)", 2, 0x10, 1, {"0030"}),
          Mx10Ports("Slot Imp/Slot Clk/DSI/Port No/PMCSR Data Scale (20h/22h/24h)", 1, 0x20, 2, {"02", "12", "22"}),
          Mx10Ports("TC/VC0 Map (21h/23h/25h)", 1, 0x21, 3, {"00"}),
          Mx10Ports("Slot Capability 0 (30h/32h/34h)", 2, 0x30, 4, {"0000"}, 0b001),
          Mx10Ports("Slot Capability 1 (40h/42h/44h)", 2, 0x40, 5, {"0000"}, 0b001),
          Mx10Ports("No Soft Reset/PM Capability (50h/52h/54h)", 1, 0x50, 6, {"FF"}),
          Mx10Ports("PM Data (51h/53h/55h)", 1, 0x51, 7, {"00"}),
          Mx10Ports("Power Budget Register (60h/62h/64h)", 2, 0x60, 8, {"0004"}),
          Mx10Ports("PHY Param 2 Bit[30:16] (70h/72h/74h)", 2, 0x70, 9, {"1910"}),
          Mx10Ports("PHY Param 2 Bit[12:8] (80h/82h/84h)", 2, 0x80, 10, {"001E"}),
          Mx10Ports("PM Ctrl/Rx Pol/VGA (90h/92h/94h)", 2, 0x90, 11, {"0081"}),
          Mx10Ports("Replay Timer-out Counter (A0h/A2h/A4h)", 2, 0xA0, 12, {"0000"}),
          Mx10Ports("ACK Latency Timer (B0h/B2h/B4h)", 2, 0xB0, 13, {"0000"}),
          Mx10Ports("PHY Control 3 (C0h/C2h/C4h)", 2, 0xC0, 14, {"0000"})},
         {},
         kMx10Image},
        {"MX10 page 2", kPageEepromMX10_2, "EEPROM2",
         {{"USB PHY Param[15:0]: Port 1 (4Eh)", 0x4E, 2, 10209, "9400"},
          {"  Port 2 (5Eh)", 0x5E, 2, 10210, "9400"},
          {"  Port 3 (8Eh)", 0x8E, 2, 10211, "9400"},
          {"  Port 4 (9Eh)", 0x9E, 2, 10212, "9400"},
          {"USB PHY Param[23:16]: Port 1 (CEh)", 0xCE, 1, 10213, "14"},
          {" Port 2 (CFh)", 0xCF, 1, 10214, "14"},
          {" Port 3 (DEh)", 0xDE, 1, 10215, "14"},
          {" Port 4 (DFh)", 0xDF, 1, 10216, "14"}},
         {"Func 0", "Func 1", "Func 2"},
         {Mx10Funcs("Vendor ID (28h/2Ah/2Ch)", 2, {0x28, 0x2A, 0x2C}, 0, {"1C3A"}),
          Mx10Funcs("Device ID (38h/3Ah/3Ch)", 2, {0x38, 0x3A, 0x3C}, 1, {"7D1E", "7D1E", "7D1F"}),
          Mx10Funcs("Revision ID (48h/4Ah/4Ch)", 2, {0x48, 0x4A, 0x4C}, 2, {"1001", "1001", "2001"}),
          Mx10Funcs("Class Code (58h/5Ah/5Ch)", 2, {0x58, 0x5A, 0x5C}, 3, {"0C03"}),
          Mx10Funcs("Subsystem Vendor ID (68h/6Ah/6Ch)", 2, {0x68, 0x6A, 0x6C}, 4, {"1C3A"}),
          Mx10Funcs("Subsystem ID (78h/7Ah/7Ch)", 2, {0x78, 0x7A, 0x7C}, 5, {"7D1E", "7D1E", "7D1F"}),
          Mx10Funcs("Cap. Pointer (88h/8Ah/8Ch)", 1, {0x88, 0x8A, 0x8C}, 6, {"80"}),
          Mx10Funcs("PM Cap. Bit[26:21][15:8] (98h/9Ah/9Ch)", 2, {0x98, 0x9A, 0x9C}, 7, {"3E8C"}),
          Mx10Funcs("PM Cap. Bit[31:27]/PM Data Bit[3] (A8h/AAh/ACh)", 1, {0xA8, 0xAA, 0xAC}, 8, {"3F"}),
          Mx10Funcs("Next Pointer (A9h/ABh/ADh)", 1, {0xA9, 0xAB, 0xAD}, 9, {"E0"}),
          Mx10Funcs("PCIe Cap. Bit[15:0] (B8h/BAh/BCh)", 2, {0xB8, 0xBA, 0xBC}, 10, {"0010"}),
          Mx10Funcs("PCIe Cap. Bit[23:16] (C8h/CAh/CCh)", 1, {0xC8, 0xCA, 0xCC}, 11, {"11"}),
          Mx10Funcs("Device Capability 0 (D8h/DAh/DCh)", 2, {0xD8, 0xDA, 0xDC}, 12, {"8001"}),
          Mx10Funcs("Device Capability 1 (E8h/EAh/ECh)", 2, {0xE8, 0xEA, 0xEC}, 13, {"0000"}),
          Mx10Funcs("Device Control (2Eh/6Eh/AEh)", 2, {0x2E, 0x6E, 0xAE}, 14, {"0010", "0010", "0000"}),
          Mx10Funcs("Miscllaneous Register (3Eh)", 2, {kNone, kNone, 0x3E}, 15, {"", "", "9010"})},
         {28615, 28715},
         kMx10Image},
        {"MS71", kPageEepromMS71, "EEPROM",
         {{"Vendor ID (02h)", 0x02, 2, 28000, "1C3A"},
          {"Device ID (04h)", 0x04, 2, 28001, "DDDD"},
          {"Misc 1 (06h)", 0x06, 2, 28002, "0807"},
          {"Subsystem Vendor ID (08h)", 0x08, 2, 28003, "0000"},
          {"Subsystem ID (0Ah)", 0x0A, 2, 28004, "0000"},
          {"Misc 2 (0Ch)", 0x0C, 2, 28006, "000B"}},
         {"Port 0", "Port 1", "Port 2", "Port 3", "Port 4"},
         {Ms71Ports("PM Capability (10h/12h/14h/16h/18h)", 1, 0x10, 0, {"FF"}),
          Ms71Ports("PM Data (11h/13h/15h/17h/19h)", 1, 0x11, 1, {"00"}),
          Ms71Ports("Slot Imp./Slot Clk/DSI/LPVC/Port No. (20h/22h/24h/26h/28h)", 1, 0x20, 2,
                    {"00", "10", "20", "30", "40"}),
          Ms71Ports("TC/VC0 Map (21h/23h/25h/27h/29h)", 1, 0x21, 3, {"FF"}),
          Ms71Ports("Slot Capability 0 (30h/32h/34h/36h/38h)", 2, 0x30, 4, {"0000"}, 0b00001),
          Ms71Ports("Slot Capability 1 (40h/42h/44h/46h/48h)", 2, 0x40, 5, {"0000"}, 0b00001),
          Ms71Ports("VC1 Maximum Time Slot (50h/52h/54h/56h/58h)", 1, 0x50, 6, {"7F"}),
          Ms71Ports("TC/VC1 Map (51h/53h/55h/57h/59h)", 1, 0x51, 7, {"00"}),
          Ms71Ports("Power Budgeting Capability (60h/62h/64h/66h/68h)", 2, 0x60, 8, {"0004"}),
          Ms71Ports("Replay Time-out Counter (70h/72h/74h/76h/78h)", 2, 0x70, 9, {"0000"}),
          Ms71Ports("Acknowledge Latency Timer (80h/82h/84h/86h/88h)", 2, 0x80, 10, {"0000"}),
          Ms71Ports("PHY Parameter (90h/92h/94h/96h/98h)", 2, 0x90, 11, {"0200"}),
          Ms71Ports("PM Control Parameter/Rx Pol (A0h/A2h/A4h/A6h/A8h)", 2, 0xA0, 12, {"0001"})},
         {},
         {"16 15 3A 1C L H 07 08 00 00 00 00 0B 00 00 00", "FF 00 FF 00 FF 00 FF 00 FF 00 00 00 00 00 00 00",
          "00 FF 10 FF 20 FF 30 FF 40 FF 00 00 00 00 00 00", "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
          "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "7F 00 7F 00 7F 00 7F 00 7F 00 00 00 00 00 00 00",
          "04 00 04 00 04 00 04 00 04 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
          "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "00 02 00 02 00 02 00 02 00 02 00 00 00 00 00 00",
          "01 00 01 00 01 00 01 00 01 00 00 00 00 00 00 00"}},
    };
    return pages;
}

// A linear search by page number. An unknown number falls back to the first entry, MX10 page 1,
// instead of failing.
const PageCase& Case(int number) {
    for (const PageCase& page : Pages())
        if (page.number == number) return page;
    return Pages().front();
}

// The default content of a page for a device id.
std::vector<uint8_t> DefaultImage(const PageCase& page, uint16_t deviceId) {
    // Every whitespace-separated token becomes one byte, so the result holds 16 bytes per image
    // line: 256 for MX10, 176 for MS71.
    std::vector<uint8_t> bytes;
    for (const std::string& line : page.image) {
        std::istringstream in(line);
        std::string byte;
        // "L" and "H" are the low and high byte of the device id; any other token is parsed as
        // hex. For 0x7D10 the pair "L H" becomes 10 7D.
        while (in >> byte)
            bytes.push_back(byte == "L" ? uint8_t(deviceId) : byte == "H" ? uint8_t(deviceId >> 8)
                                                                          : uint8_t(std::stoul(byte, nullptr, 16)));
    }
    return bytes;
}

// Example: "DDDD" with 0x6A71 gives "6A71"; "1C3A" stays as it is.
std::string WithDevice(const std::string& text, uint16_t deviceId) { return text == "DDDD" ? Hex(deviceId, 4) : text; }

// The bytes the page shows and collects.
std::set<unsigned> Coverage(const PageCase& page) {
    // A set, so a byte shown by two boxes would count once; the disjointness checks rely on exact
    // membership.
    std::set<unsigned> bytes;
    for (const HeaderBox& box : page.header)
        for (unsigned i = 0; i < box.width; ++i) bytes.insert(box.offset + i);
    // Columns at kNone add nothing, so the Miscellaneous row of page 2 adds only its third
    // column's two bytes.
    for (const GridLine& line : page.grid)
        for (unsigned offset : line.offsets)
            if (offset != kNone)
                for (unsigned i = 0; i < line.width; ++i) bytes.insert(offset + i);
    return bytes;
}

// The page's engine, from the frame's page object.
const eepage::EepromPage& Engine(wxWindow* page, int number) {
    // Picks the panel class by page number, and anything other than the two MX10 numbers is cast
    // as MS71. The caller must pass the window that belongs to that number.
    if (number == kPageEepromMX10) return static_cast<wxPanelEEPROMMX10*>(page)->Fields();
    if (number == kPageEepromMX10_2) return static_cast<wxPanelEEPROMMX10_2*>(page)->Fields();
    return static_cast<wxPanelEEPROMMS71*>(page)->Fields();
}

// One page created by the frame's binding in a notebook of a shown frame, as the frame does.
class PageHost {
public:
    // The binding comes from the frame's page table, so the page is created exactly as the frame
    // creates it. The 300-pixel width matches that creation.
    explicit PageHost(const PageCase& page) : c(page), binding(*PageRow(page.number).binding) {
        frame = new wxFrame(nullptr, wxID_ANY, page.name, wxDefaultPosition, wxSize(1000, 800));
        auto* book = new wxNotebook(frame, wxID_ANY);
        panel = binding.create(book, PageRow(page.number).windowId, wxDefaultPosition, wxSize(300, -1),
                               wxTAB_TRAVERSAL);
        // The page is selected so that it is the visible one when the frame is shown.
        book->AddPage(panel, "EEPROM", true);
        // Waiting for the frame to show lets the sizers give the boxes and labels the real
        // positions and sizes the layout checks read.
        uitest::ShowAndWait(frame);
    }
    ~PageHost() {
        frame->Destroy();
        // Idle processing lets the pending destruction finish before the next host creates its
        // frame.
        wxTheApp->ProcessIdle();
    }
    // Show and collect pass the host's own record with the image's raw bytes. Collect's result is
    // checked as true by callers.
    void Show(Image& image) { binding.showEEPROM(panel, record, image.data()); }
    CollectResult Collect(Image& image) { return binding.collectEEPROM(panel, record, image.data()); }
    // The vendor id is fixed at 1C3A, the value every page case expects in its vendor box.
    void LoadDefault(uint16_t deviceId, Image& image) { binding.loadDefaultEEPROM(panel, 0x1C3A, deviceId, image.data()); }
    // Index i follows the order of the page's header list, which is how the test data is written.
    wxWindow* Header(size_t i) const { return Engine(panel, c.number).FieldControl(i); }
    // Grid 0 of the engine; r and p index the rows and columns in the order of the page's grid
    // list.
    wxWindow* Cell(size_t r, size_t p) const { return Engine(panel, c.number).GridControl(0, r, p); }

    const PageCase& c;
    const PageBinding& binding;
    // Value-initialised and kept for the host's lifetime, so every show and collect sees the same
    // record.
    DeviceRecord record{};
    wxFrame* frame;
    wxPanel* panel;
};

// What every box shows of the image.
void ExpectShown(const PageHost& host, const Image& image) {
    // Each box must show its field as 2 * width upper-case hex digits. Bytes 3A 1C at 02h read as
    // a 2-byte field show "1C3A".
    for (size_t i = 0; i < host.c.header.size(); ++i) {
        const HeaderBox& box = host.c.header[i];
        EXPECT_EQ(Value(host.Header(i)), Hex(eepage::ReadField(image.data(), box.offset, box.width), 2 * int(box.width)))
            << box.label;
    }
    for (size_t r = 0; r < host.c.grid.size(); ++r) {
        const GridLine& line = host.c.grid[r];
        for (size_t p = 0; p < line.offsets.size(); ++p) {
            // Columns with no field are left to the disabled-box checks in the show test.
            if (line.offsets[p] == kNone) continue;
            EXPECT_EQ(Value(host.Cell(r, p)),
                      Hex(eepage::ReadField(image.data(), line.offsets[p], line.width), 2 * int(line.width)))
                << line.label << " column " << p;
        }
    }
}

// The flags the window was added to its sizer with. The window must belong to a sizer, or the call
// dereferences null.
int FlagsOf(wxWindow* window) { return window->GetContainingSizer()->GetItem(window)->GetFlag(); }

}  // namespace

TEST(EepromPageMx10Ms71, BoxesLabelsIdsLimitsAndColumns) {
    for (const PageCase& page : Pages()) {
        SCOPED_TRACE(page.name);
        PageHost host(page);
        // Lays the panel out before the positions and sizes below are compared.
        host.panel->Layout();
        EXPECT_EQ(host.panel->GetToolTipText(), page.tooltip);
        EXPECT_EQ(host.panel->GetHelpText(), page.tooltip);
        std::set<int> ids;
        for (size_t i = 0; i < page.header.size(); ++i) {
            const HeaderBox& box = page.header[i];
            wxWindow* control = host.Header(i);
            // An assert, since everything after it dereferences the control as a text box.
            ASSERT_TRUE(Text(control)) << box.label;
            EXPECT_EQ(control->GetId(), box.id) << box.label;
            // Limit gives 0 for a box that is not a wxLimitedTextCtrl, so a plain text box fails
            // here as well.
            EXPECT_EQ(Limit(control), 2 * box.width) << box.label;
            // Before any show, a 2-byte box reads "0000" and a 1-byte box "00".
            EXPECT_EQ(Value(control), std::string(2 * box.width, '0')) << box.label;
            wxStaticText* label = FindLabel(host.panel, box.label);
            ASSERT_TRUE(label) << '"' << box.label << "\" is not shown";
            // The label must end to the left of its box, so it sits beside the box.
            EXPECT_LT(label->GetRect().GetRight(), control->GetRect().GetLeft()) << box.label;
            ids.insert(box.id);
        }
        std::vector<wxStaticText*> headings;
        for (const std::string& heading : page.headings) {
            headings.push_back(FindLabel(host.panel, heading));
            ASSERT_TRUE(headings.back()) << heading;
            // A heading sits in a horizontal row, so it must carry no horizontal alignment flag.
            EXPECT_EQ(FlagsOf(headings.back()) & (wxALIGN_CENTER_HORIZONTAL | wxALIGN_RIGHT), 0)
                << "a horizontal row takes no horizontal alignment";
        }
        for (size_t r = 0; r < page.grid.size(); ++r) {
            const GridLine& line = page.grid[r];
            wxStaticText* label = FindLabel(host.panel, line.label);
            ASSERT_TRUE(label) << '"' << line.label << "\" is not shown";
            // The label must be at least as wide as its text, so no part of it is hidden.
            EXPECT_GE(label->GetSize().x, label->GetTextExtent(line.label).x) << line.label << " is cut";
            for (size_t p = 0; p < line.ids.size(); ++p) {
                wxWindow* cell = host.Cell(r, p);
                ASSERT_TRUE(Text(cell)) << line.label;
                EXPECT_EQ(cell->GetId(), line.ids[p]) << line.label;
                EXPECT_EQ(Limit(cell), 2 * line.width) << line.label;
                EXPECT_EQ(Value(cell), std::string(2 * line.width, '0')) << line.label;
                ids.insert(line.ids[p]);
                // Each column stands under its heading, its boxes in one line.
                EXPECT_EQ(cell->GetPosition().x, host.Cell(0, p)->GetPosition().x) << line.label << " column " << p;
                EXPECT_NEAR(cell->GetPosition().x, headings[p]->GetPosition().x, 2) << line.label << " column " << p;
                // Room for the widest digits the box can hold, such as "DDDD" for a 2-byte field.
                EXPECT_GE(cell->GetSize().x, cell->GetTextExtent(wxString('D', 2 * line.width)).x) << line.label;
                bool noField = std::find(page.noFieldIds.begin(), page.noFieldIds.end(), line.ids[p]) !=
                               page.noFieldIds.end();
                // Boxes with no field start disabled; all others start enabled.
                EXPECT_EQ(cell->IsEnabled(), !noField) << line.label << " column " << p;
            }
        }
        // MX10 page 1: 10 + 14 * 3 = 52 boxes; page 2: 8 + 16 * 3 = 56; MS71: 6 + 13 * 5 = 71. A
        // set of that size means no id repeats.
        size_t boxes = page.header.size() + page.grid.size() * page.headings.size();
        EXPECT_EQ(ids.size(), boxes) << "no two boxes share an id";
    }
}

TEST(EepromPageMx10Ms71, RowsKeepTheirLabelAndSpacerFlags) {
    struct Expect {
        int number;
        std::string row;
        int labelFlags;
        // When spacerFlags is 0, spacers is 0 too, and the loop below must find no extra static
        // text.
        int spacerFlags;  // 0: the row has no spacer
        int spacers;
        const char* spacerText;
    } cases[] = {
        {kPageEepromMS71, "PM Capability (10h/12h/14h/16h/18h)", wxLEFT | wxRIGHT | wxTOP, wxLEFT | wxRIGHT | wxTOP, 4, " "},
        {kPageEepromMS71, "TC/VC0 Map (21h/23h/25h/27h/29h)", wxALL, wxLEFT | wxRIGHT | wxTOP, 4, " "},
        {kPageEepromMS71, "Slot Capability 0 (30h/32h/34h/36h/38h)", wxALL, 0, 0, ""},
        {kPageEepromMS71, "VC1 Maximum Time Slot (50h/52h/54h/56h/58h)", wxALL, wxALL, 4, " "},
        {kPageEepromMS71, "TC/VC1 Map (51h/53h/55h/57h/59h)", wxALL, wxALL, 4, " "},
        {kPageEepromMS71, "PM Control Parameter/Rx Pol (A0h/A2h/A4h/A6h/A8h)", wxALL, 0, 0, ""},
        {kPageEepromMX10, "TC/VC0 Map (21h/23h/25h)", wxLEFT | wxRIGHT, wxLEFT | wxRIGHT, 2, "  "},
        {kPageEepromMX10, "Power Budget Register (60h/62h/64h)", wxLEFT | wxRIGHT, 0, 0, ""},
        {kPageEepromMX10_2, "Next Pointer (A9h/ABh/ADh)", wxALL, wxALL, 2, " "},
    };
    // Hosts are created on first need and reused, so each page is built once for all its rows. The
    // map destroys them when the test ends.
    std::map<int, std::unique_ptr<PageHost>> hosts;  // one page of each number for its rows
    for (const Expect& c : cases) {
        std::unique_ptr<PageHost>& made = hosts[c.number];
        if (!made) made = std::make_unique<PageHost>(Case(c.number));
        PageHost& host = *made;
        wxStaticText* label = FindLabel(host.panel, c.row);
        ASSERT_TRUE(label) << c.row;
        EXPECT_EQ(FlagsOf(label), c.labelFlags) << c.row;
        wxSizer* row = label->GetContainingSizer();
        int spacers = 0;
        // Every static text in the row's sizer other than the label counts as a spacer. Each one
        // must carry the given text and flags.
        for (wxSizerItem* item : row->GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(item->GetWindow()); text && text != label) {
                ++spacers;
                EXPECT_EQ(text->GetLabel(), c.spacerText) << c.row;
                EXPECT_EQ(item->GetFlag(), c.spacerFlags) << c.row;
            }
        EXPECT_EQ(spacers, c.spacers) << c.row;
    }
}

TEST(EepromPageMx10Ms71, ShowAndCollectTheirOwnBytesOnlyTheMx10PagesNeverShareOne) {
    std::set<unsigned> page1 = Coverage(Case(kPageEepromMX10)), page2 = Coverage(Case(kPageEepromMX10_2));
    // Page 1: nine 2-byte header boxes and one 1-byte box give 19 bytes. Ten 2-byte rows of three
    // ports give 60, and four 1-byte rows give 12, for 91 in all.
    EXPECT_EQ(page1.size(), 91u);
    // Page 2: 12 header bytes, eleven 2-byte rows giving 66, four 1-byte rows giving 12, and the
    // one Miscellaneous box giving 2, for 92.
    EXPECT_EQ(page2.size(), 92u);
    // MS71: 12 header bytes, six 1-byte rows of five ports giving 30, and seven 2-byte rows giving
    // 70, for 112.
    EXPECT_EQ(Coverage(Case(kPageEepromMS71)).size(), 112u);
    // No byte may sit on both MX10 pages, so collecting both pages never writes one byte twice.
    for (unsigned byte : page1) EXPECT_FALSE(page2.count(byte)) << "byte " << Hex(byte, 2) << " is on both pages";

    for (const PageCase& page : Pages()) {
        SCOPED_TRACE(page.name);
        PageHost host(page);
        std::set<unsigned> covered = Coverage(page);
        // Two random images, so a box that happens to match one image's bytes cannot pass by
        // chance.
        for (unsigned seed : {3u, 4u}) {
            Image image = RandomImage(seed);
            host.Show(image);
            ExpectShown(host, image);
            Image collected = image;
            ASSERT_TRUE(host.Collect(collected));
            EXPECT_EQ(collected, image) << "a show and a collect change nothing";
            // Into another image the boxes write exactly their bytes.
            Image other;
            // 0xEE marks the bytes no box owns. After the collect, each covered byte must equal
            // the shown image and every other byte must still be 0xEE.
            other.fill(0xEE);
            ASSERT_TRUE(host.Collect(other));
            for (unsigned at = 0; at < kEepromImageSize; ++at)
                ASSERT_EQ(other[at], covered.count(at) ? image[at] : 0xEE) << "byte " << Hex(at, 3);
        }
        // Disabled boxes after a show: the port 0 slot capabilities (still collected), the
        // two boxes that stand for nothing (keeping their first text).
        Image blank;
        // 0xFF everywhere, so the disabled state and texts below come from a show of a known
        // image.
        blank.fill(0xFF);
        host.Show(blank);
        ExpectShown(host, blank);
        for (size_t r = 0; r < page.grid.size(); ++r)
            for (size_t p = 0; p < page.grid[r].ids.size(); ++p) {
                const GridLine& line = page.grid[r];
                // Example: disabledAtShow 0b001 with p = 0 gives 1, so the port 0 box is off; p =
                // 1 gives 0.
                bool off = (line.disabledAtShow >> p & 1) || line.offsets[p] == kNone;
                EXPECT_EQ(host.Cell(r, p)->IsEnabled(), !off) << line.label << " column " << p;
                if (line.offsets[p] == kNone) {
                    EXPECT_EQ(Value(host.Cell(r, p)), "") << "a box without a field shows nothing";
                }
                // Only 2-byte rows set these bits. "ABCD" is collected low byte first: CDh at the
                // offset and ABh after it, so a disabled box is still collected.
                if (line.disabledAtShow >> p & 1) {
                    Text(host.Cell(r, p))->ChangeValue("ABCD");
                    Image image = blank;
                    ASSERT_TRUE(host.Collect(image));
                    EXPECT_EQ(image[line.offsets[p]], 0xCD) << line.label;
                    EXPECT_EQ(image[line.offsets[p] + 1], 0xAB) << line.label;
                }
            }
        // An emptied box collects 0, a byte or a word.
        Text(host.Header(0))->ChangeValue("");
        Text(host.Cell(0, 1))->ChangeValue("");
        Image image = blank;
        ASSERT_TRUE(host.Collect(image));
        EXPECT_EQ(eepage::ReadField(image.data(), page.header[0].offset, page.header[0].width), 0u);
        EXPECT_EQ(eepage::ReadField(image.data(), page.grid[0].offsets[1], page.grid[0].width), 0u);
    }
}

TEST(EepromPageMx10Ms71, DefaultsAreTheFamilysImageForTheDeviceAndAreShown) {
    struct Run {
        int number;
        std::vector<uint16_t> ids;
    } runs[] = {{kPageEepromMX10, {0x7D19, 0x7D10, 0x7D17, 0x7D1A}},
                {kPageEepromMX10_2, {0x7D10, 0x7D1A}},
                {kPageEepromMS71, {0x6A71, 0x6A78}}};
    for (const Run& run : runs) {
        const PageCase& page = Case(run.number);
        PageHost host(page);
        for (uint16_t id : run.ids) {
            SCOPED_TRACE(std::string(page.name) + " " + Hex(id, 4));
            std::vector<uint8_t> want = DefaultImage(page, id);
            Image image;
            // 0x5A marks bytes the default load must not touch. Only the first want.size() bytes
            // may change.
            image.fill(0x5A);
            host.LoadDefault(id, image);
            // The default content is the family's image with the device id put in at "L H".
            EXPECT_TRUE(std::equal(want.begin(), want.end(), image.begin()));
            EXPECT_TRUE(std::all_of(image.begin() + long(want.size()), image.end(), [](auto b) { return b == 0x5A; }))
                << "the image keeps its bytes after the default content";
            for (size_t i = 0; i < page.header.size(); ++i)
                EXPECT_EQ(Value(host.Header(i)), WithDevice(page.header[i].byDefault, id)) << page.header[i].label;
            for (size_t r = 0; r < page.grid.size(); ++r)
                for (size_t p = 0; p < page.grid[r].ids.size(); ++p)
                    EXPECT_EQ(Value(host.Cell(r, p)), page.grid[r].Default(p)) << page.grid[r].label << " " << p;
        }
    }
}

namespace {

struct DemoSwitch {
    // The text the frame's Select takes to pick the switch.
    const char* at;
    machine::Bdf bdf;
    uint16_t deviceId;
    // The first page's image and header 4 stand for the whole switch in the demo test.
    std::vector<int> pages;
};

const DemoSwitch kDemo[] = {
    {"26:00:0", {0x26, 0x00, 0}, 0x7D10, {kPageEepromMX10, kPageEepromMX10_2}},
    {"2A:00:0", {0x2A, 0x00, 0}, 0x6A71, {kPageEepromMS71}},
};

// An edit of one header box and one grid cell of each page, and the bytes it makes.
struct Edit {
    int number;
    int header;  // header box, or -1
    size_t row, column;
    const char* text;
};

}  // namespace

TEST(EepromPageMx10Ms71, TheDemoSwitchesShowDefaultAndProgramTheirEeprom) {
    // One window for both switches: each has its own chip.
    testsupport::TempDir state;
    // A demo machine whose state lives in a temporary directory, so the part writes below leave no
    // trace.
    frametest::FrameRun run(frametest::DemoMachine(state.Path()));
    for (const DemoSwitch& demo : kDemo) {
        SCOPED_TRACE(demo.at);
        // The simulated EEPROM of the switch; the test reads and checks its contents directly.
        std::shared_ptr<machine::SimEeprom> part = machine::FindEeprom(run.Machine(), demo.bdf);
        ASSERT_TRUE(part);
        const std::vector<uint8_t> initial = part->Contents();
        // Zeroing ep first proves that the bytes compared next came from the part and were not
        // left over.
        std::fill(std::begin(ep), std::end(ep), 0x00);
        ASSERT_GE(run.Select(demo.at), 0);

        // The part's content is shown in the pages' boxes.
        const size_t read = demo.deviceId == 0x7D10 ? 0xEE : 0xAA;  // the catalogue's length
        // Only the first `read` bytes are compared; they are also the only bytes replaced by
        // defaults later.
        EXPECT_TRUE(std::equal(initial.begin(), initial.begin() + long(read), std::begin(ep)));
        for (int number : demo.pages) {
            wxWindow* page = run.frame->Page(number);
            ASSERT_TRUE(InNotebook(run, page)) << Case(number).name;
            const PageCase& c = Case(number);
            const eepage::EepromPage& engine = Engine(page, number);
            for (size_t i = 0; i < c.header.size(); ++i)
                EXPECT_EQ(Value(engine.FieldControl(i)),
                          Hex(eepage::ReadField(initial.data(), c.header[i].offset, c.header[i].width),
                              2 * int(c.header[i].width)))
                    << c.header[i].label;
        }
        // Not the defaults: the board's own subsystem id.
        EXPECT_NE(Value(Engine(run.frame->Page(demo.pages[0]), demo.pages[0]).FieldControl(4)),
                  WithDevice(Case(demo.pages[0]).header[4].byDefault, demo.deviceId));

        // "Program" without an edit: the pages give back what was read, every byte.
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        // Programming with no edit writes nothing and leaves the part byte for byte as read.
        EXPECT_EQ(run.Status(), "Programming OK; nothing needed writing");
        EXPECT_EQ(part->Contents(), initial);

        // Edits of a header box and a grid cell of each page, a word and a byte: exactly
        // their bytes change; the bytes no page shows keep what was read.
        std::vector<uint8_t> want = initial;
        for (int number : demo.pages) {
            const PageCase& c = Case(number);
            const eepage::EepromPage& engine = Engine(run.frame->Page(number), number);
            // Box 1 is the Device ID at 04h on MX10 page 1 and MS71, and Port 2 at 5Eh on page 2.
            // PutWord stores BEEF low byte first, EF then BE.
            Text(engine.FieldControl(1))->ChangeValue("BEEF");
            PutWord(want, c.header[1].offset, 0xBEEF);
            // The first 1-byte row: 20h on page 1, so column 2 is 24h; Cap. Pointer on page 2,
            // column 2 at 8Ch; PM Capability on MS71, column 2 at 14h.
            size_t byteRow = 0;
            while (c.grid[byteRow].width != 1) ++byteRow;
            // Lower-case digits are accepted and stored as 5Ch.
            Text(engine.GridControl(0, byteRow, 2))->ChangeValue("5c");
            want[c.grid[byteRow].offsets[2]] = 0x5C;
            // The first 2-byte row: 10h on page 1, column 1 at 12h; Vendor ID on page 2, column 1
            // at 2Ah; Slot Capability 0 on MS71, column 1 at 32h.
            size_t wordRow = 0;
            while (c.grid[wordRow].width != 2) ++wordRow;
            // A short entry is a word with leading zeros: "12" is 0x0012, bytes 12 00.
            Text(engine.GridControl(0, wordRow, 1))->ChangeValue("12");
            PutWord(want, c.grid[wordRow].offsets[1], 0x0012);
        }
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(run.Status(), "Programming OK");
        // Only the edited bytes differ from what was read, and both MX10 pages were collected
        // together.
        EXPECT_EQ(part->Contents(), want);

        // "Load Default Content", "Program": the default bytes for the device, as far as the
        // part's content goes; beyond it the part is untouched.
        run.Menu(ID_MENU_LOAD_DEFAULT_CONTENT);
        EXPECT_EQ(run.Status(), "Done");
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(run.Status(), "Programming OK");
        std::vector<uint8_t> defaults = DefaultImage(Case(demo.pages[0]), demo.deviceId);
        // The defaults replace only the first `read` bytes: 0xEE of the 256 MX10 image bytes, 0xAA
        // of the 176 MS71 bytes.
        std::copy(defaults.begin(), defaults.begin() + long(read), want.begin());
        EXPECT_EQ(part->Contents(), want);
        // The image begins 16 15, which read low byte first is 0x1516.
        EXPECT_EQ(part->Word(0), 0x1516) << "the signature";
        for (int number : demo.pages) {
            const PageCase& c = Case(number);
            const eepage::EepromPage& engine = Engine(run.frame->Page(number), number);
            // After the default load the pages show the defaults, not the part's earlier content.
            for (size_t i = 0; i < c.header.size(); ++i)
                EXPECT_EQ(Value(engine.FieldControl(i)), WithDevice(c.header[i].byDefault, demo.deviceId));
        }
    }
}
