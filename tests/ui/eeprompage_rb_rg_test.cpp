// The EEPROM pages of the RB83, RB84 and RG47 bridges. Their fields are checked against the
// chips' layouts as typed here (apart from the pages' own tables); then what they show and
// collect, the family's default content with its signature, and, through the main window on
// the demo machine, what reaches the simulated chips. The RG47's bytes from 100h on lie
// beyond its EEPROM controller: they are shown, edited, saved and loaded, never written (to
// their address or any other), and "Program" says which were not written.
#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/eeprom_file.h"
#include "app/ids.h"
#include "controls/plaintextctrl.h"
#include "eeprompage_support.h"
#include "frame_support.h"
#include "machine/sim_eeprom.h"
#include "pages/eeprom/eeprom_rb83.h"
#include "pages/eeprom/eeprom_rb84.h"
#include "pages/eeprom/eeprom_rg47.h"

using frametest::DialogAnswer;
using frametest::FrameRun;
using testsupport::TempDir;

namespace {

using eepromtest::Image;
using eepromtest::RandomImage;

// One box: its label, field, typing limit, window id and the text "Load Default Content"
// shows ("DDDD": the device id; "LINK": 00003C11, or 00003C41 for the RB-86).
struct Row {
    const char* label;
    uint16_t offset;
    uint8_t width;
    uint8_t max;
    int id;
    const char* dflt;
    const char* initial = nullptr;  // the text before anything is shown; null: `max` zeros
};

struct PageTable {
    const char* name;
    int number;
    std::vector<Row> rows;  // in the order the page keeps its boxes
};

const PageTable kRb83 = {"RB83", kPageEepromRB83, {
    {"Region Enable", 0x02, 1, 2, 32104, "02"},
    {"Misc", 0x03, 1, 2, 32105, "00"},
    {"Vendor ID", 0x04, 2, 4, 32106, "1C3A"},
    {"Device ID", 0x06, 2, 4, 32107, "DDDD"},
    {"Revision ID", 0x08, 1, 2, 32108, "01"},
    {"Class Code", 0x09, 3, 6, 32109, "060400"},
    {"Capability Pointer", 0x0C, 1, 2, 32110, "80"},
    {"PCI Data Prefetching Control", 0x0D, 2, 4, 32111, "0020"},
    {"Chip Control 0", 0x0F, 2, 4, 32112, "0920"},
    {"Arbiter mode/enable/priority", 0x11, 4, 8, 32113, "004081FF"},
    {"PCIE Transmitter/Receiver control", 0x15, 4, 8, 32114, "00000800"},
    {"PCI-X Capability", 0x19, 2, 4, 32115, "0390"},
    {"Power Management Capabilities", 0x1C, 3, 6, 32116, "C842A8"},
    {"SI Capability", 0x1F, 3, 6, 32117, "0000B0"},
    {"2nd Clock && Clkrun Control", 0x22, 4, 8, 32118, "00000000"},
    {"SSID/SSVID Capability", 0x26, 4, 8, 32119, "0000B00D"},
    {"SSID/SSVID", 0x2A, 4, 8, 32120, "00000000"},
    {"PCI Express Capabilities", 0x2E, 3, 6, 32121, "0071D8"},
    {"Device Capabilities", 0x31, 4, 8, 32122, "00000021"},
    {"Link Capabilities", 0x35, 4, 8, 32123, "LINK"},
    {"Slot Capabilities", 0x39, 4, 8, 32124, "00000000"},
    {"XPIP Capabilities 0", 0x3D, 4, 8, 32125, "04001060"},
    {"XPIP Capabilities 1", 0x41, 4, 8, 32126, "04000271"},
    {"XPIP Capabilities 2", 0x45, 4, 8, 32127, "00198254"},
    {"VPD Capability", 0x49, 2, 4, 32128, "00F0"},
    {"MSI Capability", 0x4B, 2, 4, 32129, "8000"},
    {"Advance Error Reporting Capability", 0x4D, 1, 2, 32130, "01"},
    {"GPIO Data && Control", 0x78, 4, 8, 32154, "00000000"},
    {"PCI-X Bridge Status", 0x7E, 1, 2, 32155, "00"},
    {"Upstream Split Transaction", 0x7F, 4, 8, 32156, "00100010"},
    {"Downstream Split Transaction", 0x83, 4, 8, 32157, "00100010"},
    {"PM Control && Status", 0x87, 4, 8, 32158, "00000000"},
    {"Device Capabilities", 0x8B, 4, 8, 32159, "00000021"},
    {"Device Control/Status", 0x8F, 3, 6, 32160, "102000"},
    {"Link Control/Status", 0x93, 1, 2, 32161, "00"},
    {"Link Control/Status", 0x95, 2, 4, 32162, "1011"},
    {"Slot Control/Status", 0x97, 2, 4, 32163, "0000"},
    {"Interrupt Control", 0x99, 2, 4, 32164, "0000"},
}};

const PageTable kRb83_2 = {"RB83 page 2", kPageEepromRB83_2, {
    {"VPD Data", 0x9B, 4, 8, 32165, "00000000"},
    {"Message Address", 0x9F, 4, 8, 32166, "00000000"},
    {"Message Upper Address", 0xA3, 4, 8, 32167, "00000000"},
    {"Message Data", 0xA7, 2, 4, 32168, "0000"},
    {"Reply Timer", 0xAC, 2, 4, 32169, "0000"},
    {"Ack Latency Timer", 0xAE, 2, 4, 32170, "0000"},
    {"Command/Status", 0xB0, 4, 8, 32177, "00000000"},
    {"Cacheline/Primary Latency/Header", 0xB4, 4, 8, 32178, "00000000"},
    {"Bus Number/Secondary Latency", 0xB8, 4, 8, 32179, "00000000"},
    {"I/O Base/Limit /Secondary Status", 0xBC, 4, 8, 32180, "00000000"},
    {"Memory Base/Limit", 0xC0, 4, 8, 32181, "00000000"},
    {"Prefetch Memory Base/Limit", 0xC4, 4, 8, 32182, "00000000"},
    {"Prefetch Upper 32 Base", 0xC8, 4, 8, 32183, "00000000"},
    {"Prefetch Upper 32 Limit", 0xCC, 4, 8, 32184, "00000000"},
    {"I/O Upper 16 Base/Limit", 0xD0, 4, 8, 32185, "00000000"},
    {"Bridge Control", 0xD6, 2, 4, 32186, "0000"},
}};

const PageTable kRb84 = {"RB84", kPageEepromRB84, {
    {"Region Enable", 0x02, 1, 2, 32104, "02"},
    {"Misc", 0x03, 1, 2, 32105, "00"},
    {"Vendor ID", 0x04, 2, 4, 32106, "1C3A"},
    {"Device ID", 0x06, 2, 4, 32107, "DDDD"},
    {"Revision ID", 0x08, 1, 2, 32108, "01"},
    {"Class Code", 0x09, 3, 6, 32109, "060400"},
    {"Capability Pointer", 0x0C, 1, 2, 32110, "80"},
    {"PCI Data Prefetching Control", 0x0D, 2, 4, 32111, "0020"},
    {"Chip Control 0", 0x0F, 2, 4, 32112, "0920"},
    {"Arbiter mode/Enable/Priority", 0x11, 4, 8, 32113, "004081FF"},
    {"PCIE Transmitter/Receiver control", 0x15, 4, 8, 32114, "80000800"},
    {"PCI-X Capability", 0x19, 2, 4, 32115, "0390"},
    {"Power Management Capabilities", 0x1C, 3, 6, 32116, "C842A8"},
    {"SI Capability", 0x1F, 3, 6, 32117, "0000B0"},
    {"2nd Clock && Clkrun Control", 0x22, 4, 8, 32118, "00000000"},
    {"SSID/SSVID Capability", 0x26, 4, 8, 32119, "0000B00D"},
    {"SSID/SSVID", 0x2A, 4, 8, 32120, "00000000"},
    {"PCI Express Capabilities", 0x2E, 3, 6, 32121, "0071D8"},
    {"Device Capabilities", 0x31, 4, 8, 32122, "00000021"},
    {"Link Capabilities", 0x35, 4, 8, 32123, "00003C11"},
    {"Slot Capabilities", 0x39, 4, 8, 32124, "00000000"},
    {"XPIP Configuration Register 0", 0x3D, 4, 8, 32125, "04001060"},
    {"XPIP Configuration Register 1", 0x41, 4, 8, 32126, "04000271"},
    {"XPIP Configuration Register 2", 0x45, 4, 8, 32127, "00190254"},
    {"VPD Capability", 0x49, 2, 4, 32128, "00F0"},
    {"MSI Capability", 0x4B, 2, 4, 32129, "8000"},
    {"Advance Error Reporting Capability", 0x4D, 1, 2, 32130, "01"},
    {"Uncorrectable Error Mask Register", 0x1B, 1, 2, 32131, "00", "0000"},
    {"Uncorrectable Error Mask Register", 0x4E, 2, 4, 32132, "0000"},
    {"Extended CFG Access", 0x50, 2, 4, 32133, "FFFF"},
    {"Extended CFG Access Data", 0x52, 4, 8, 32134, "00000000"},
    {"Extended CFG Access", 0x56, 2, 4, 32135, "FFFF"},
    {"Extended CFG Access Data", 0x58, 4, 8, 32136, "00000000"},
    {"Extended CFG Access", 0x5C, 2, 4, 32137, "FFFF"},
    {"Extended CFG Access Data", 0x5E, 4, 8, 32138, "00000000"},
    {"Extended CFG Access", 0x62, 2, 4, 32139, "FFFF"},
    {"Extended CFG Access Data", 0x64, 4, 8, 32140, "00000000"},
}};

const PageTable kRb84_2 = {"RB84 page 2", kPageEepromRB84_2, {
    {"GPIO Data && Control", 0x79, 3, 6, 32154, "000000"},
    {"PCI-X Bridge Status", 0x7E, 1, 2, 32155, "00"},
    {"Upstream Split Transaction", 0x7F, 4, 8, 32156, "00100010"},
    {"Downstream Split Transaction", 0x83, 4, 8, 32157, "00100010"},
    {"PM Control/Status", 0x87, 4, 8, 32158, "00000000"},
    {"Device Capabilities", 0x8B, 4, 8, 32159, "00000021"},
    {"Device Control/Status", 0x8F, 3, 6, 32160, "102000"},
    {"Link Control/Status", 0x93, 1, 2, 32161, "00"},
    {"Link Control/Status ", 0x95, 2, 4, 32162, "1011"},
    {"Slot Control/Status", 0x97, 2, 4, 32163, "0000"},
    {"Interrupt Control", 0x99, 2, 4, 32164, "0000"},
    {"VPD Data", 0x9B, 4, 8, 32165, "00000000"},
    {"Message Address", 0x9F, 4, 8, 32166, "00000000"},
    {"Message Upper Address", 0xA3, 4, 8, 32167, "00000000"},
    {"Message Data", 0xA7, 2, 4, 32168, "0000"},
    {"Replay Timer", 0xAC, 2, 4, 32169, "020B"},
    {"Ack Latency Timer", 0xAE, 2, 4, 32170, "0127"},
    {"Command and Status", 0xB0, 4, 8, 32177, "00100000"},
    {"Cacheline/Primary Latency/Header", 0xB4, 4, 8, 32178, "00010000"},
    {"Bus Number/Secondary Latency Timer", 0xB8, 4, 8, 32179, "00000000"},
    {"I/O Base/Limit/Secondary Status", 0xBC, 4, 8, 32180, "02A00101"},
    {"Memory Base/Limit", 0xC0, 4, 8, 32181, "00000000"},
    {"Prefetch Memory Base/Limit", 0xC4, 4, 8, 32182, "00010001"},
    {"Prefetch Upper 32 Base", 0xC8, 4, 8, 32183, "00000000"},
    {"Prefetch Upper 32 Limit", 0xCC, 4, 8, 32184, "00000000"},
    {"I/O Upper 16 Base/Limit", 0xD0, 4, 8, 32185, "00000000"},
    {"Bridge Control", 0xD6, 2, 4, 32186, "0000"},
}};

const PageTable kRg47 = {"RG47", kPageEepromRG47, {
    {"Region Enable", 0x02, 1, 2, 32104, "0E"},
    {"Misc", 0x03, 1, 2, 32105, "03"},
    {"Vendor ID", 0x04, 2, 4, 32106, "1C3A"},
    {"Device ID", 0x06, 2, 4, 32107, "DDDD"},
    {"Revision ID", 0x08, 1, 2, 32108, "00"},
    {"Class Code", 0x09, 3, 6, 32109, "060400"},
    {"PCI Data Prefetching Control", 0x0C, 2, 4, 32110, "0020"},
    {"Chip Control 0", 0x0E, 2, 4, 32111, "0920"},
    {"Capability Pointer", 0x10, 1, 2, 32112, "80"},
    {"Arbiter mode/Enable/Priority", 0x11, 4, 8, 32113, "004081FF"},
    {"Extended CFG Access Address", 0x15, 4, 8, 32114, "FFFFFFFF"},
    {"Extended CFG Access Data", 0x19, 4, 8, 32115, "FFFFFFFF"},
    {"Extended CFG Access Address", 0x1D, 4, 8, 32116, "FFFFFFFF"},
    {"Extended CFG Access Data", 0x21, 4, 8, 32117, "00000000"},
    {"Extended CFG Access Address", 0x25, 4, 8, 32118, "00000000"},
    {"Extended CFG Access Data", 0x29, 4, 8, 32119, "FFFFFFFF"},
    {"Extended CFG Access Address", 0x2D, 4, 8, 32120, "00000108"},
    {"Extended CFG Access Data", 0x31, 4, 8, 32121, "FFFFFFFF"},
    {"Upstream Mem Read/Write Control", 0x36, 1, 2, 32123, "B8"},
    {"PCIX Capability", 0x37, 2, 4, 32124, "0390"},
    {"Power Management Capability", 0x39, 3, 6, 32125, "C843A8"},
    {"Device Capabilities 2", 0x3C, 1, 2, 32126, "12"},
    {"Advance Error Reporting Capability", 0x3D, 1, 2, 32127, "01"},
    {"MSI Capability", 0x3E, 2, 4, 32128, "8000"},
    {"SI Capability", 0x40, 3, 6, 32129, "0000B0"},
    {"2nd Clock and Clkrun Control", 0x43, 4, 8, 32130, "00000000"},
    {"SSID/SSVID Capability", 0x47, 4, 8, 32141, "0000B00D"},
    {"SSID/SSVID", 0x4B, 4, 8, 32142, "00000000"},
    {"PCI Express Capabilities", 0x50, 3, 6, 32143, "0072F0"},
    {"Device Capabilities", 0x53, 4, 8, 32144, "00008023"},
    {"Link Capabilities", 0x57, 4, 8, 32145, "00003C82"},
    {"Replay Timer", 0xC0, 2, 4, 32146, "0115"},
    {"Ack Latency Timer", 0xC2, 2, 4, 32147, "00CD"},
    {"XPIP Configuration Register 0", 0xC4, 4, 8, 32148, "04001060"},
    {"XPIP Configuration Register 1", 0xC8, 4, 8, 32149, "04000271"},
    {"XPIP Configuration Register 2", 0xCC, 4, 8, 32150, "00998254"},
    {"PCS Tx Drive Settings/Lane Receive Control", 0xD0, 4, 8, 32151, "0D286D8F"},
    {"PCS Data Control/Status", 0xD4, 4, 8, 32152, "150E0312"},
}};

// Row 23 ("Cacheline/Primary Latency/Header", three bytes) takes six digits, not eight.
const PageTable kRg47_2 = {"RG47 page 2", kPageEepromRG47_2, {
    {"Interrupt Control", 0x114, 2, 4, 32154, "1514"},
    {"GPIO Data and Control", 0x116, 4, 8, 32155, "19181716"},
    {"PCIX Bridge Status", 0x120, 1, 2, 32157, "FF"},
    {"Upstream Split Transaction", 0x122, 4, 8, 32158, "00100010"},
    {"Downstream Split Transaction", 0x126, 4, 8, 32159, "00100010"},
    {"PM Control and Status", 0x12A, 4, 8, 32160, "00000000"},
    {"Device Control/Status 2", 0x12E, 1, 2, 32161, "00"},
    {"Device Capabilities", 0x130, 4, 8, 32162, "00008023"},
    {"Device Control Status", 0x134, 3, 6, 32163, "102000"},
    {"Link Control/Status", 0x137, 1, 2, 32164, "00"},
    {"Link Control/Status", 0x139, 2, 4, 32166, "1011"},
    {"Link Control 2", 0x13B, 2, 4, 32167, "0002"},
    {"Message Address", 0x140, 4, 8, 32168, "00000000"},
    {"Message Upper Address", 0x144, 4, 8, 32169, "00000000"},
    {"Message Data", 0x148, 2, 4, 32170, "0000"},
    {"Correctable Error Mask", 0x14A, 2, 4, 32171, "2000"},
    {"Uncorrectable Error Mask", 0x150, 3, 6, 32172, "000000"},
    {"Uncorrectable Error Severity", 0x154, 3, 6, 32173, "062011"},
    {"2nd Uncorrectable Error Mask", 0x157, 2, 4, 32174, "17A8"},
    {"2nd Uncorrectable Error Severity", 0x159, 2, 4, 32175, "1340"},
    {"Extended GPI/GPO Data/Control", 0x15B, 3, 6, 32176, "000000"},
    {"Command and Status", 0x160, 4, 8, 32177, "00100000"},
    {"Cacheline/Primary Latency/Header", 0x164, 3, 6, 32178, "810000"},
    {"Bus Number/Secondary Latency Timer", 0x167, 4, 8, 32179, "00000000"},
    {"I/O Base/Limit/Secondary Statis", 0x16B, 4, 8, 32180, "02200101"},
    {"Memory Base/Limit", 0x16F, 4, 8, 32181, "00000000"},
    {"Prefetch Memory Base/Limit", 0x173, 4, 8, 32182, "00010001"},
    {"Prefetch Upper 32 Base", 0x177, 4, 8, 32183, "00000000"},
    {"Prefetch Upper 32 Limit", 0x17B, 4, 8, 32184, "00000000"},
    {"I/O Upper 16 Base/Limit", 0x17F, 4, 8, 32185, "00000000"},
    {"Bridge Control", 0x183, 2, 4, 32186, "0000"},
    {"Opaque Memory Base/Limit Register", 0x185, 4, 8, 32187, "FFF10001"},
    {"Opaque Memory Base Upper 32 Register", 0x189, 4, 8, 32188, "FFFFFFFF"},
    {"Opaque Memory Limit Upper 32 Register", 0x18D, 4, 8, 32189, "FFFFFFFF"},
}};

const PageTable* const kTables[] = {&kRb83, &kRb83_2, &kRb84, &kRb84_2, &kRg47, &kRg47_2};

struct Family {
    const char* name;
    const char* at;  // the demo function's list line
    machine::Bdf bdf;
    const PageTable* page1;
    const PageTable* page2;
    std::vector<uint16_t> deviceIds;
    uint32_t length;  // the catalogue's EEPROM length
};

const Family kFamilies[] = {
    {"RB83", "32:00:0", {0x32, 0x00, 0}, &kRb83, &kRb83_2, {0x8E83, 0x8E86}, 0x100},
    {"RB84", "36:00:0", {0x36, 0x00, 0}, &kRb84, &kRb84_2, {0x8E84, 0x8E85, 0x8E87}, 0x100},
    {"RG47", "02:00:0", {0x02, 0x00, 0}, &kRg47, &kRg47_2, {0x9C47, 0x9C48}, 0x200},
};

// "Programming OK" of a family: the RG47's names the bytes its controller cannot reach.
const std::string kRg47Beyond = "100h-1FFh not read or written (the EEPROM controller reaches 00h-FFh only)";
std::string OkOf(const Family& family, bool written = true) {
    const std::string ok = written ? "Programming OK" : "Programming OK; nothing needed writing";
    return family.length > 0x100 ? ok + "; " + kRg47Beyond : ok;
}

const eepage::EepromPage& FieldsOf(wxWindow* page, int number) {
    switch (number) {
    case kPageEepromRB83: return static_cast<wxPanelEEPROMRB83*>(page)->Fields();
    case kPageEepromRB83_2: return static_cast<wxPanelEEPROMRB83_2*>(page)->Fields();
    case kPageEepromRB84: return static_cast<wxPanelEEPROMRB84*>(page)->Fields();
    case kPageEepromRB84_2: return static_cast<wxPanelEEPROMRB84_2*>(page)->Fields();
    case kPageEepromRG47: return static_cast<wxPanelEEPROMRG47*>(page)->Fields();
    default: return static_cast<wxPanelEEPROMRG47_2*>(page)->Fields();
    }
}

wxPlainTextCtrl* Box(FrameRun& run, const PageTable& table, size_t row) {
    return dynamic_cast<wxPlainTextCtrl*>(FieldsOf(run.frame->Page(table.number), table.number).FieldControl(row));
}

std::string Hex(uint32_t value, unsigned digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", int(digits), unsigned(value));
    return text;
}

uint32_t FieldOf(const unsigned char* image, const Row& row) {
    uint32_t value = 0;
    for (unsigned i = row.width; i-- > 0;) value = value << 8 | image[row.offset + i];
    return value;
}

void PutField(unsigned char* image, const Row& row, uint32_t value) {
    for (unsigned i = 0; i < row.width; ++i) image[row.offset + i] = uint8_t(value >> (8 * i));
}

std::string DefaultText(const Row& row, uint16_t deviceId) {
    if (std::string(row.dflt) == "DDDD") return Hex(deviceId, 4);
    if (std::string(row.dflt) == "LINK") return deviceId == 0x8E86 ? "00003C41" : "00003C11";
    return row.dflt;
}

// The family's default content, as "Load Default Content" leaves it in the image: the
// signature, the Default column of both pages, and, on the RG47, 1B1Ah in the word at 11Ah
// that has no box; every other byte zero.
Image DefaultImage(const Family& family, uint16_t deviceId) {
    Image image{};
    image[0] = 0x16;
    image[1] = 0x15;
    for (const PageTable* table : {family.page1, family.page2})
        for (const Row& row : table->rows)
            PutField(image.data(), row, uint32_t(std::strtoul(DefaultText(row, deviceId).c_str(), nullptr, 16)));
    if (family.page1 == &kRg47) {
        image[0x11A] = 0x1A;
        image[0x11B] = 0x1B;
    }
    return image;
}

std::vector<std::string> Texts(FrameRun& run, const PageTable& table) {
    std::vector<std::string> texts;
    for (size_t i = 0; i < table.rows.size(); ++i) texts.push_back(Box(run, table, i)->GetValue().ToStdString());
    return texts;
}

// What the boxes show for an image.
std::vector<std::string> Shown(const PageTable& table, const unsigned char* image) {
    std::vector<std::string> texts;
    for (const Row& row : table.rows) texts.push_back(Hex(FieldOf(image, row), 2u * row.width));
    return texts;
}

const PageBinding& BindingOf(const PageTable& table) { return *PageRow(table.number).binding; }

// The chip's contents as the selection reads them: the RG47's words from 100h on are beyond
// its controller and read as FFFF.
Image AsRead(const Family& family, const std::vector<uint8_t>& contents) {
    Image image;
    image.fill(0xFF);
    std::copy_n(contents.begin(), std::min<size_t>(family.length == 0x200 ? 0x100 : family.length, 512), image.begin());
    return image;
}

// Types into the box as a user does: through the X server, to the focused box.
void Type(wxTextCtrl* box, const char* text) {
    uitest::FocusAndWait(box);
    uitest::UserInput().Text(text);
}

}  // namespace

TEST(EepromPageBridges, TheBoxesAreTheChipsFieldsWithTheirLabelsIdsAndLimits) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));  // nothing selected: the boxes hold their first text
    for (const PageTable* table : kTables) {
        SCOPED_TRACE(table->name);
        const eepage::EepromPage& fields = FieldsOf(run.frame->Page(table->number), table->number);
        ASSERT_EQ(fields.Spec().fields.size(), table->rows.size());
        for (size_t i = 0; i < table->rows.size(); ++i) {
            const Row& row = table->rows[i];
            SCOPED_TRACE(row.label);
            wxPlainTextCtrl* box = Box(run, *table, i);
            ASSERT_TRUE(box) << "a plain text box";
            EXPECT_EQ(box->GetId(), row.id);
            EXPECT_EQ(box->GetMaxLength(), row.max);
            EXPECT_EQ(box->GetValue(), row.initial ? row.initial : std::string(row.max, '0'));
            // The label stands before the box in its row.
            wxSizer* line = box->GetContainingSizer();
            ASSERT_TRUE(line);
            auto* label = dynamic_cast<wxStaticText*>(line->GetItem(size_t(0))->GetWindow());
            ASSERT_TRUE(label);
            EXPECT_EQ(label->GetLabel(), row.label);
            EXPECT_EQ(fields.Spec().fields[i].offset, row.offset);
            EXPECT_EQ(fields.Spec().fields[i].width, row.width);
        }
    }
}

TEST(EepromPageBridges, ShowAndCollectMoveExactlyTheFieldsBytes) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));
    DeviceRecord record;
    for (const PageTable* table : kTables) {
        SCOPED_TRACE(table->name);
        wxPanel* page = run.frame->Page(table->number);
        const PageBinding& binding = BindingOf(*table);
        Image a = RandomImage(5);
        a[0] = 0x12;  // a signature word that is not blank
        binding.showEEPROM(page, record, a.data());
        EXPECT_EQ(Texts(run, *table), Shown(*table, a.data()));

        // Shown and collected again without an edit: every byte as it was.
        Image same = a;
        ASSERT_TRUE(binding.collectEEPROM(page, record, same.data()));
        EXPECT_EQ(same, a);

        // Collected over another image: the fields' bytes come from the boxes, every other
        // byte (the gaps between fields, 11Ah-11Bh on RG47 page 2) keeps its value.
        Image b;
        for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<unsigned char>(~a[i]);
        ASSERT_TRUE(binding.collectEEPROM(page, record, b.data()));
        std::vector<bool> covered(512, false);
        for (const Row& row : table->rows)
            for (unsigned i = 0; i < row.width; ++i) covered[row.offset + i] = true;
        for (unsigned i = 0; i < kEepromImageSize; ++i)
            EXPECT_EQ(b[i], covered[i] ? a[i] : static_cast<unsigned char>(~a[i])) << "byte " << std::hex << i;

        // A blank image shows F in every digit.
        Image blank;
        blank.fill(0xFF);
        binding.showEEPROM(page, record, blank.data());
        for (size_t i = 0; i < table->rows.size(); ++i)
            EXPECT_EQ(Box(run, *table, i)->GetValue(), std::string(2u * table->rows[i].width, 'F'));
    }
}

TEST(EepromPageBridges, AnEditIsStoredAtItsFieldsWidthAndOffset) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));
    DeviceRecord record;
    struct Case {
        const PageTable* table;
        size_t row;
        const char* text;
        std::vector<unsigned char> bytes;  // at the row's offset; the bytes after stay
    } cases[] = {
        {&kRb83, 33, "ABCDEF", {0xEF, 0xCD, 0xAB}},           // Device Control/Status at 8Fh; 92h stays
        {&kRb83, 7, "1234", {0x34, 0x12}},                      // a word at 0Dh
        {&kRb83, 3, "-1", {0xFF, 0xFF}},                        // the negated number, cut to the field
        {&kRb83_2, 15, "1234", {0x34, 0x12}},                   // Bridge Control at D6h
        {&kRb84, 5, "FFFFFF", {0xFF, 0xFF, 0xFF}},              // Class Code; 0Ch stays
        {&kRb84, 27, "5A", {0x5A}},                             // the byte at 1Bh
        {&kRb84, 0, "", {0x00}},                                // an emptied box collects 0
        {&kRb84_2, 0, "ABCDEF", {0xEF, 0xCD, 0xAB}},            // GPIO at 79h; 7Ch stays
        {&kRg47, 19, "ABCD", {0xCD, 0xAB}},                     // PCIX Capability at 37h
        {&kRg47_2, 22, "00345678", {0x78, 0x56, 0x34}},         // three bytes at 164h; 167h stays
        {&kRg47_2, 33, "FFFF", {0xFF, 0xFF, 0x00, 0x00}},       // 18Dh-190h
        {&kRg47_2, 30, " ", {0x00, 0x00}},                      // Bridge Control emptied
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table->name) + " '" + c.text + "'");
        wxPanel* page = run.frame->Page(c.table->number);
        Image image = RandomImage(9);
        image[0] = 0x16;
        BindingOf(*c.table).showEEPROM(page, record, image.data());
        Box(run, *c.table, c.row)->ChangeValue(c.text);
        Image before = image;
        ASSERT_TRUE(BindingOf(*c.table).collectEEPROM(page, record, image.data()));
        unsigned offset = c.table->rows[c.row].offset;
        for (unsigned i = 0; i < kEepromImageSize; ++i) {
            bool written = i >= offset && i < offset + c.bytes.size();
            EXPECT_EQ(image[i], written ? c.bytes[i - offset] : before[i]) << "byte " << std::hex << i;
        }
    }
}

TEST(EepromPageBridges, DefaultsCarryTheSignatureAndReachTheImage) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));
    DeviceRecord record;
    for (const Family& family : kFamilies) {
        for (uint16_t deviceId : family.deviceIds) {
            SCOPED_TRACE(std::string(family.name) + " " + Hex(deviceId, 4));
            Image image{};  // the frame clears the image first
            for (const PageTable* table : {family.page1, family.page2})
                BindingOf(*table).loadDefaultEEPROM(run.frame->Page(table->number), 0x1C3A, deviceId, image.data());
            for (const PageTable* table : {family.page1, family.page2}) {
                std::vector<std::string> want;
                for (const Row& row : table->rows) want.push_back(DefaultText(row, deviceId));
                EXPECT_EQ(Texts(run, *table), want) << table->name;
            }
            EXPECT_EQ(image, DefaultImage(family, deviceId));
            // The defaults collect to themselves.
            Image collected = image;
            for (const PageTable* table : {family.page1, family.page2})
                ASSERT_TRUE(BindingOf(*table).collectEEPROM(run.frame->Page(table->number), record, collected.data()));
            EXPECT_EQ(collected, image);
        }
    }
}

TEST(EepromPageBridges, TypingStopsAtTheFieldsDigits) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));
    struct Case {
        const char* at;
        const PageTable* table;
        size_t row;
        const char* typed;
        const char* kept;
    } cases[] = {
        {"02:00:0", &kRg47_2, 22, "12345678", "123456"},  // three bytes: six digits, none dropped
        {"36:00:0", &kRb84, 27, "1234", "12"},            // the byte at 1Bh
        {"32:00:0", &kRb83, 2, "x1C3Az", "x1C3"},         // any character passes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table->name);
        ASSERT_GE(run.Select(c.at), 0);
        wxWindow* page = run.frame->Page(c.table->number);
        int at = run.frame->m_pNotebook->FindPage(page);
        ASSERT_NE(at, wxNOT_FOUND);
        run.frame->m_pNotebook->SetSelection(size_t(at));
        wxPlainTextCtrl* box = Box(run, *c.table, c.row);
        box->ChangeValue("");
        Type(box, c.typed);
        EXPECT_EQ(box->GetValue(), c.kept);
    }
}

// ---- Through the main window on the demo machine.

TEST(EepromPageBridges, SelectingTheBridgeShowsWhatItsEepromHolds) {
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.name);
        auto chip = machine::FindEeprom(run.Machine(), family.bdf);
        ASSERT_TRUE(chip);
        ASSERT_GE(run.Select(family.at), 0);
        std::vector<std::string> tabs = run.Tabs();
        ASSERT_GE(tabs.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(tabs.end() - 2, tabs.end()), (std::vector<std::string>{"EEPROM", "EEPROM2"}));
        Image read = AsRead(family, chip->Contents());
        EXPECT_EQ(read[0], 0x16);
        EXPECT_EQ(read[1], 0x15);
        for (const PageTable* table : {family.page1, family.page2})
            EXPECT_EQ(Texts(run, *table), Shown(*table, read.data())) << table->name;
        // The demo chip holds a board maker's content, not the defaults.
        EXPECT_NE(Texts(run, *family.page1), Shown(*family.page1, DefaultImage(family, family.deviceIds[0]).data()));
    }
}

TEST(EepromPageBridges, LoadDefaultThenProgramLeavesTheDefaultsAndTheSignature) {
    // One window for the three bridges: each has its own chip.
    TempDir state, files;
    FrameRun run(frametest::DemoMachine(state.Path()));
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.name);
        auto chip = machine::FindEeprom(run.Machine(), family.bdf);
        ASSERT_TRUE(chip);
        std::vector<uint8_t> before = chip->Contents();
        int index = run.Select(family.at);
        ASSERT_GE(index, 0);
        uint16_t deviceId = g_arrDevices[size_t(index)].usDeviceId;
        Image want = DefaultImage(family, deviceId);

        run.Menu(ID_MENU_LOAD_DEFAULT_CONTENT);
        EXPECT_EQ(run.Status(), "Done");
        EXPECT_TRUE(std::equal(want.begin(), want.end(), ep)) << "the defaults, signature included, are the image";

        // A file saved now holds them.
        std::string path = files.Path() + "/" + family.name + ".txt";
        {
            DialogAnswer answer(path);
            run.Menu(ID_MENU_SAVE_EEPROM_FILE);
        }
        Image saved;
        saved.fill(0xEE);
        EXPECT_EQ(ParseEepromFile(frametest::ReadFile(path), saved.data()).stored, family.length);
        EXPECT_TRUE(std::equal(want.begin(), want.begin() + family.length, saved.begin()));

        run.Menu(ID_MENU_PROGRAM_EEPROM);
        std::vector<uint8_t> programmed = before;
        std::copy_n(want.begin(), std::min<uint32_t>(family.length, 0x100), programmed.begin());
        EXPECT_EQ(chip->Contents(), programmed) << "the defaults below 100h, and nothing else";
        EXPECT_EQ(chip->Word(0), 0x1516);
        if (family.length == 0x100) {
            EXPECT_EQ(run.Status(), "Programming OK");
        } else {
            // The RG47's bytes from 100h on lie beyond its controller: those of page 2's
            // fields whose defaults are not what a read shows there (FFh) were neither read
            // nor written, and are named, and so are the words the defaults changed below.
            EXPECT_EQ(run.Status(),
                      "Programming fail: the pages show bytes beyond the controller's reach: the chip holds every byte "
                      "it reaches; 21 words programmed; 114h-119h, 122h-12Eh, 130h-137h, 139h-13Ch, 140h-14Bh, "
                      "150h-152h, 154h-15Dh, 160h-187h not read or written (the EEPROM controller reaches 00h-FFh "
                      "only); 08h-09h, 0Ch-0Dh, 12h-1Dh, 30h-35h, 3Eh-3Fh, 42h-43h, 4Ah-4Fh, 58h-59h, C0h-C3h, "
                      "CCh-CDh, D2h-D3h programmed");
        }
        // Selected again, the chip reads back as the defaults.
        run.Select(family.at);
        for (const PageTable* table : {family.page1, family.page2})
            EXPECT_EQ(Texts(run, *table), Shown(*table, AsRead(family, chip->Contents()).data()));
        EXPECT_EQ(Texts(run, *family.page1), Shown(*family.page1, want.data()));
    }
}

TEST(EepromPageBridges, AnEditProgramsExactlyItsFieldsBytes) {
    struct Case {
        const Family* family;
        const PageTable* table;
        size_t row;
        const char* text;
    } cases[] = {
        {&kFamilies[0], &kRb83, 19, "00003C21"},   // Link Capabilities at 35h
        {&kFamilies[0], &kRb83_2, 15, "0013"},     // Bridge Control at D6h
        {&kFamilies[1], &kRb84, 27, "7F"},         // the byte at 1Bh
        {&kFamilies[1], &kRb84_2, 0, "00F00C"},    // GPIO at 79h, three bytes
        {&kFamilies[2], &kRg47, 29, "00008024"},   // Device Capabilities at 53h
    };
    // One window for every case: each selects its bridge again, which reads the chip as the
    // cases before left it.
    TempDir state;
    FrameRun run(frametest::DemoMachine(state.Path()));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table->name) + " " + c.table->rows[c.row].label);
        auto chip = machine::FindEeprom(run.Machine(), c.family->bdf);
        ASSERT_GE(run.Select(c.family->at), 0);
        std::vector<uint8_t> want = chip->Contents();
        const Row& row = c.table->rows[c.row];
        PutField(want.data(), row, uint32_t(std::strtoul(c.text, nullptr, 16)));
        ASSERT_NE(want, chip->Contents());
        Box(run, *c.table, c.row)->ChangeValue(c.text);
        chip->Stats().writtenAddresses.clear();
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(run.Status(), OkOf(*c.family));
        EXPECT_EQ(chip->Contents(), want);
        // Only the words of the field were written.
        for (uint32_t a : chip->Stats().writtenAddresses) {
            EXPECT_LE(a + 2, row.offset + row.width + 1u) << std::hex << a;
            EXPECT_GE(a + 1, row.offset) << std::hex << a;
        }
    }
}

// The RG47's controller reaches bytes 00h-FFh. "Program" writes the changed words there, never
// a word from 100h on (there, or 100h lower), and fails naming the changed bytes it could
// neither read nor write; the image keeps them, so that they can be saved.
TEST(EepromPageBridges, Rg47ProgramsTheWordsItReachesAndNamesTheRest) {
    const Family& rg47 = kFamilies[2];
    TempDir state, files;
    FrameRun run(frametest::DemoMachine(state.Path()));
    auto chip = machine::FindEeprom(run.Machine(), rg47.bdf);
    ASSERT_GE(run.Select(rg47.at), 0);
    std::vector<uint8_t> before = chip->Contents();

    // A page-2 edit alone: nothing is written.
    auto unreachable = [](const std::string& written) {
        return "Programming fail: the pages show bytes beyond the controller's reach: the chip holds every byte it "
               "reaches; " + written + "; 139h-13Ah not read or written (the EEPROM controller reaches 00h-FFh only)";
    };
    Box(run, kRg47_2, 10)->ChangeValue("1012");  // Link Control/Status at 139h
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(), unreachable("nothing was written"));
    EXPECT_EQ(chip->Contents(), before) << "nothing written, nothing aliased onto 38h-3Ah";
    EXPECT_TRUE(chip->Stats().writtenAddresses.empty());
    EXPECT_EQ(Box(run, kRg47_2, 10)->GetValue(), "1012") << "the page shows the image as collected";

    // With a page-1 edit too: that one is written, the page-2 one still is not.
    Box(run, kRg47, 1)->ChangeValue("07");  // Misc at 03h
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(), unreachable("02h-03h programmed"));
    std::vector<uint8_t> want = before;
    want[0x03] = 0x07;
    EXPECT_EQ(chip->Contents(), want);
    EXPECT_EQ(chip->Stats().writtenAddresses, std::vector<uint32_t>{0x02});
    // The read-back knows the chip's lower half: again, nothing is written.
    chip->Stats().writtenAddresses.clear();
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_TRUE(chip->Stats().writtenAddresses.empty());
    EXPECT_EQ(run.Status(), unreachable("nothing was written"));

    // The image holds the edit: it is saved, and a file loads into page 2.
    std::string path = files.Path() + "/rg47.txt";
    {
        DialogAnswer answer(path);
        run.Menu(ID_MENU_SAVE_EEPROM_FILE);
    }
    Image saved;
    saved.fill(0);
    ASSERT_EQ(ParseEepromFile(frametest::ReadFile(path), saved.data()).stored, 0x200u);
    EXPECT_EQ(saved[0x139], 0x12);
    EXPECT_EQ(saved[0x13A], 0x10);
    EXPECT_EQ(saved[0x03], 0x07);
    saved[0x183] = 0x34;
    saved[0x184] = 0x12;
    std::string edited = files.Path() + "/edited.txt";
    {
        std::ofstream out(edited);
        out << FormatEepromFile("RG-47", saved.data(), 0x200);
    }
    {
        DialogAnswer answer(edited);
        run.Menu(ID_MENU_LOAD_EEPROM_FILE);
    }
    EXPECT_EQ(Box(run, kRg47_2, 30)->GetValue(), "1234");  // Bridge Control at 183h
    EXPECT_EQ(Box(run, kRg47_2, 10)->GetValue(), "1012");

    // Page 2 as read again (FFFF): "Program" succeeds.
    for (size_t i = 0; i < kRg47_2.rows.size(); ++i)
        Box(run, kRg47_2, i)->ChangeValue(std::string(2u * kRg47_2.rows[i].width, 'F'));
    std::fill(ep + 0x100, ep + 0x200, 0xFF);  // 11Ah-11Bh have no box
    run.Menu(ID_MENU_PROGRAM_EEPROM);
    EXPECT_EQ(run.Status(), OkOf(rg47, false));
    EXPECT_EQ(chip->Contents(), want);
}

TEST(EepromPageBridges, ABlankChipStaysBlankUntilDefaultsAreLoadedOrAFieldIsEdited) {
    TempDir state;
    FrameRun run(testsupport::MachineFromJson(R"({
      "functions": [
        {"at": "00:00.0", "vendor": "0x1C3A", "device": "0x8E83", "class": "0x060400", "secondary_bus": 1,
         "subordinate_bus": 1, "eeprom": {"controller": "command_70"}},
        {"at": "02:00.0", "vendor": "0x1C3A", "device": "0x9C47", "class": "0x060400", "secondary_bus": 3,
         "subordinate_bus": 3, "eeprom": {"controller": "command_70", "size": 512}}]})", state.Path()));
    ASSERT_EQ(run.Count(), 2);
    struct Case {
        int index;
        machine::Bdf bdf;
        const PageTable* table;
        size_t row;
        const char* ok;
    } cases[] = {{0, {0, 0, 0}, &kRb83_2, 4, "Programming OK; nothing needed writing"},
                 {1, {2, 0, 0}, &kRg47, 2, "Programming OK; nothing needed writing; 100h-1FFh not read or written (the "
                                           "EEPROM controller reaches 00h-FFh only)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table->name);
        auto chip = machine::FindEeprom(run.Machine(), c.bdf);
        ASSERT_TRUE(chip);
        std::vector<uint8_t> blank = chip->Contents();
        ASSERT_TRUE(std::all_of(blank.begin(), blank.end(), [](uint8_t b) { return b == 0xFF; }));
        run.Select(c.index);
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(run.Status(), c.ok);
        EXPECT_EQ(chip->Contents(), blank);
        EXPECT_TRUE(chip->Stats().writtenAddresses.empty());

        // An edit programs its field and nothing else: the signature stays blank (it comes
        // with "Load Default Content").
        Box(run, *c.table, c.row)->ChangeValue("1234");
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        std::string written = c.ok;
        written.erase(written.find("; nothing needed writing"), std::string("; nothing needed writing").size());
        EXPECT_EQ(run.Status(), written);
        std::vector<uint8_t> want = blank;
        PutField(want.data(), c.table->rows[c.row], 0x1234);
        EXPECT_EQ(chip->Contents(), want);

        // Defaults loaded and programmed: the chip holds them, the signature with them.
        run.Menu(ID_MENU_LOAD_DEFAULT_CONTENT);
        run.Menu(ID_MENU_PROGRAM_EEPROM);
        EXPECT_EQ(chip->Word(0), 0x1516);
    }
}

TEST(EepromPageBridges, TheDeviceIdChoosesTheDefaults) {
    TempDir state;
    FrameRun run(testsupport::MachineFromJson(R"({
      "functions": [
        {"at": "00:00.0", "vendor": "0x1C3A", "device": "0x8E86", "class": "0x060400", "secondary_bus": 1,
         "subordinate_bus": 1, "eeprom": {"controller": "command_70"}},
        {"at": "02:00.0", "vendor": "0x1C3A", "device": "0x8E87", "class": "0x060400", "secondary_bus": 3,
         "subordinate_bus": 3, "eeprom": {"controller": "command_70"}},
        {"at": "04:00.0", "vendor": "0x1C3A", "device": "0x9C47", "class": "0x060400", "secondary_bus": 5,
         "subordinate_bus": 5, "eeprom": {"controller": "command_70", "size": 512}}]})", state.Path()));
    ASSERT_EQ(run.Count(), 3);
    struct Case {
        int index;
        const Family* family;
        uint16_t defaultId;  // RB-87B: the RB-85B's defaults
        const char* link;    // "Link Capabilities" of page 1, or null
    } cases[] = {
        {0, &kFamilies[0], 0x8E86, "00003C41"},
        {1, &kFamilies[1], 0x8E85, "00003C11"},
        {2, &kFamilies[2], 0x9C47, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family->name);
        run.Select(c.index);
        run.Menu(ID_MENU_LOAD_DEFAULT_CONTENT);
        EXPECT_EQ(Box(run, *c.family->page1, 3)->GetValue(), Hex(c.defaultId, 4));
        EXPECT_EQ(ep[6] | ep[7] << 8, c.defaultId);
        if (c.link) {
            EXPECT_EQ(Box(run, *c.family->page1, 19)->GetValue(), c.link);
        }
        Image want = DefaultImage(*c.family, c.defaultId);
        EXPECT_TRUE(std::equal(want.begin(), want.end(), ep));
    }
}
