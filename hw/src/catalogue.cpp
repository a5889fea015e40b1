// The device catalogue: every part the program knows, with its list name and the number of
// bytes of EEPROM content it has; the last row names everything else.
#include "hw/catalogue.h"

#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <vector>

// Rows are matched on their first two fields, vendor id then device id, and the first matching row
// wins. The last row must stay the catch-all, because every lookup miss reads
// g_DeviceTable[g_nDeviceTableSize - 1] and FindNamedPart leaves that row out when it matches
// names.
const DeviceTableEntry g_DeviceTable[] = {
    {0x1C3A, 0x5C21, 0x0100, 0x0000, "Corvane KB-21 Asynchronous 2 Port PCI to PCI Bridge"},
    {0x1C3A, 0x5C23, 0x0100, 0x0016, "Corvane KB-23 Asynchronous 2 Port PCI to PCI Bridge"},
    {0x1C3A, 0x5C35, 0x0100, 0x0000, "Corvane KB-35 Asynchronous 2 Port PCI to PCI Bridge"},
    {0x1C3A, 0x5C37, 0x0100, 0x0000, "Corvane KB-37 2 Port PCI to PCI Bridge"},
    {0x1C3A, 0x5C39, 0x0100, 0x0040, "Corvane KB-39 Asynchronous 2 Port PCI to PCI Bridge"},
    {0x1C3A, 0x5C53, 0x0100, 0x0000, "Corvane KB-53 3 Port PCI to PCI Bridge"},
    {0x1C3A, 0x6A61, 0x0400, 0x00A8, "Corvane MS-61A PCI Express Packet Switch"},
    {0x1C3A, 0x6B61, 0x0400, 0x00A8, "Corvane MS-61B PCI Express Packet Switch"},
    {0x1C3A, 0x6A67, 0x0400, 0x0048, "Corvane MS-67 PCI Express Packet Switch"},
    {0x1C3A, 0x6A65, 0x0400, 0x0048, "Corvane MS-65 PCI Express Packet Switch"},
    {0x1C3A, 0x6B52, 0x0400, 0x00A6, "Corvane MS-52B PCI Express Packet Switch"},
    {0x1C3A, 0x6A52, 0x0400, 0x00A6, "Corvane MS-52C PCI Express Packet Switch"},
    {0x1C3A, 0x6A57, 0x0400, 0x0048, "Corvane MS-57 PCI Express Packet Switch"},
    {0x1C3A, 0x6A58, 0x0400, 0x0048, "Corvane MS-58 PCI Express Packet Switch"},
    {0x1C3A, 0x6A59, 0x0400, 0x0048, "Corvane MS-59 PCI Express Packet Switch"},
    {0x1C3A, 0x6A71, 0x0400, 0x00AA, "Corvane MS-71A/B PCI Express Packet Switch"},
    {0x1C3A, 0x6A78, 0x0400, 0x00AA, "Corvane MS-78A/B PCI Express Packet Switch"},
    {0x1C3A, 0x7D19, 0x0400, 0x00EE, "Corvane MX-19B PCI Express Multimedia Packet Switch"},
    {0x1C3A, 0x7D10, 0x0400, 0x00EE, "Corvane MX-10 PCI Express Multimedia Packet Switch"},
    {0x1C3A, 0x7D17, 0x0400, 0x00EE, "Corvane MX-17B PCI Express Multimedia Packet Switch"},
    {0x1C3A, 0x7D1A, 0x0400, 0x00EE, "Corvane MX-10 PCI Express Multimedia Packet Switch"},
    {0x1C3A, 0x7D1E, 0x0400, 0x00EE, "Corvane PCI Express USB OHCI Host Controller"},
    {0x1C3A, 0x7D1F, 0x0400, 0x00EE, "Corvane PCI Express USB EHCI Host Controller"},
    {0x1C3A, 0x8E83, 0x0400, 0x0100, "Corvane RB-83 PCI Express Bridge"},
    {0x1C3A, 0x8E86, 0x0400, 0x0100, "Corvane RB-86 PCI Express Bridge"},
    {0x1C3A, 0x8E84, 0x0400, 0x0100, "Corvane RB-84B PCI Express Bridge"},
    {0x1C3A, 0x8E85, 0x0400, 0x0100, "Corvane RB-85B PCI Express Bridge"},
    {0x1C3A, 0x8E87, 0x0400, 0x0100, "Corvane RB-87B PCI Express Bridge"},
    {0x1C3A, 0x9C47, 0x0400, 0x0200, "Corvane RG-48 GENII PCI Express Bridge"},
    {0x1C3A, 0x9C48, 0x0400, 0x0200, "Corvane RG-47 GENII PCI Express Bridge"},
    {0x1C3A, 0x4E73, 0x0400, 0x0100, "Corvane GS-73B GENII PCI Express Packet Switch"},
    {0x1C3A, 0x4E72, 0x0400, 0x0100, "Corvane GS-72B GENII PCI Express Packet Switch"},
    {0x1C3A, 0x4E71, 0x0400, 0x0100, "Corvane GS-71E GENII PCI Express Packet Switch"},
    {0x1C3A, 0x4F73, 0x0400, 0x0100, "Corvane GS-73B Low Power GENII PCI Express Packet Switch"},
    {0x1C3A, 0x4F72, 0x0400, 0x0100, "Corvane GS-72B Low Power GENII PCI Express Packet Switch"},
    {0x1C3A, 0x4F71, 0x0400, 0x0100, "Corvane GS-72B Low Power GENII PCI Express Packet Switch"},
    {0x1C3A, 0x4E81, 0x0400, 0x0160, "Corvane GS-81A/80P GENII PCI Express Packet Switch"},
    {0x1C3A, 0x4E80, 0x0400, 0x0160, "Corvane GS-80P GENII PCI Express Packet Switch"},
    {0x1C3A, 0x4E85, 0x0400, 0x0160, "Corvane GS-85A GENII PCI Express Packet Switch"},
    {0x1C3A, 0x4E84, 0x0400, 0x0160, "Corvane GS-84A GENII PCI Express Packet Switch"},
    {0x1C3A, 0x4E86, 0x0400, 0x0160, "Corvane GS-86A GENII PCI Express Packet Switch"},
    {0x1C3A, 0x4F81, 0x0400, 0x0160, "Corvane GS-81E GENII PCI Express Packet Switch"},
    {0x10B5, 0x8606, 0x0400, 0x0160, "Corvane GS-80P GENII PCI Express Packet Switch"},
    {0x1C3A, 0x4E92, 0x0400, 0x0160, "Corvane GS-92A GENII PCI Express Packet Switch"},
    {0x1C3A, 0x4E88, 0x0400, 0x0160, "Corvane GS-88P GENII PCI Express Packet Switch"},
    {0x1C3A, 0x4E95, 0x0400, 0x0160, "Corvane GS-95P/A GENII PCI Express Packet Switch"},
    {0x1C3A, 0x4E96, 0x0400, 0x0160, "Corvane GS-95P/A GENII PCI Express Packet Switch"},
    {0x1C3A, 0x4E90, 0x0400, 0x0160, "Corvane GS-90A GENII PCI Express Packet Switch"},
    {0x1C3A, 0x4E89, 0x0400, 0x0160, "Corvane GS-89P GENII PCI Express Packet Switch"},
    {0x1C3A, 0x3A42, 0x0400, 0x0160, "Corvane HS-42 GEN3 PCI Express Packet Switch"},
    {0x1C3A, 0x3A43, 0x0400, 0x0160, "Corvane HS-42 GEN3 PCI Express Packet Switch"},
    {0x1C3A, 0x3A44, 0x0400, 0x0160, "Corvane HS-44 GEN3 PCI Express Packet Switch"},
    {0x1C3A, 0x3A46, 0x0400, 0x0160, "Corvane HS-46 GEN3 PCI Express Packet Switch"},
    {0x1C3A, 0x2D11, 0x0400, 0x0000, "Corvane VD-11/12/13 PCI Express 8-Channel Audio/Video Decoder Bridge"},
    {0x1C3A, 0x2D12, 0x0100, 0x0000, "Corvane PCI Express 8-Channel Video Decoder"},
    {0x1C3A, 0x2D13, 0x0100, 0x0000, "Corvane PCI Express 8-Channel Audio Decoder"},
    {0x1C3A, 0x1B26, 0x0100, 0x0000, "Corvane XB-26B 2 Port PCI-X to PCI-X Bridge"},
    {0x1C3A, 0x0E68, 0x0400, 0x001E, "Corvane SU-68 8 Port PCI Express UART Device"},
    {0x1C3A, 0x0E64, 0x0400, 0x001E, "Corvane SU-64 4 Port PCI Express UART Device"},
    {0x1C3A, 0x0E62, 0x0400, 0x001E, "Corvane SU-62 2 Port PCI Express UART Device"},
    {0x1C3A, 0x0E61, 0x0400, 0x001E, "Corvane SU-61 1 Port PCI Express UART Device"},
    {0x1C3A, 0x0F88, 0x0400, 0x001E, "Corvane SU-68 8 Port PCI UART Device"},
    {0x1C3A, 0x0F84, 0x0400, 0x001E, "Corvane SU-64 4 Port PCI UART Device"},
    {0x1C3A, 0x0F82, 0x0400, 0x001E, "Corvane SU-62 2 Port PCI UART Device"},
    {0x0000, 0x0000, 0x0100, 0x0000, "Unknown Device"},
};

// Counts every row, the catch-all included, so the catch-all sits at index g_nDeviceTableSize - 1.
const int g_nDeviceTableSize = int(sizeof g_DeviceTable / sizeof g_DeviceTable[0]);

namespace {

// The row of the pair, or null when only the catch-all row applies.
const DeviceTableEntry* Lookup(uint16_t vendorId, uint16_t deviceId) {
    // Scans all rows in table order, the catch-all too, so a 0000:0000 pair gets that last row as
    // a match rather than null.
    for (int i = 0; i < g_nDeviceTableSize; ++i)
        if (g_DeviceTable[i].usVendorId == vendorId && g_DeviceTable[i].usDeviceId == deviceId) return &g_DeviceTable[i];
    return nullptr;
}

}  // namespace

// Writes the list line for a function into szName, which must hold 260 bytes. Returns the matched
// row's usCfgSpace, or the catch-all's when the pair is not catalogued; ScanDevices treats a
// nonzero return as a named part.
uint16_t GetDeviceName(uint32_t bus, uint32_t device, uint32_t function, uint16_t vendorId, uint16_t deviceId,
                       char* szName) {
    const DeviceTableEntry* row = Lookup(vendorId, deviceId);
    if (row) {
        // Known part: bus, device and function, two blanks, then the catalogue name. For bus 3,
        // device 0, function 1 this gives "03:00:1  Corvane KB-23 ...", the layout SplitListLine
        // parses back.
        std::snprintf(szName, 260, "%02X:%02X:%1d  %s", bus & 0xFF, device & 0xFF, int(function & 0xFF), row->pszName);
        return row->usCfgSpace;
    }
    // Unknown part: the ids go between the function and the catch-all name, so vendor 0x1234,
    // device 0x5678 gives "03:00:1  1234.5678  Unknown Device", a form FindNamedPart also
    // recognises.
    const DeviceTableEntry& unknown = g_DeviceTable[g_nDeviceTableSize - 1];
    std::snprintf(szName, 260, "%02X:%02X:%1d  %04X.%04X  %s", bus & 0xFF, device & 0xFF, int(function & 0xFF),
                  unsigned(vendorId), unsigned(deviceId), unknown.pszName);
    return unknown.usCfgSpace;
}

// Uses the same lookup as GetDeviceName; a pair not in the table takes the catch-all row's EEPROM
// length.
uint16_t GetEepromLength(uint16_t vendorId, uint16_t deviceId) {
    const DeviceTableEntry* row = Lookup(vendorId, deviceId);
    return row ? row->usEepromLength : g_DeviceTable[g_nDeviceTableSize - 1].usEepromLength;
}

// Parses a known-part line in GetDeviceName's layout: bus in columns 0-1, device in 3-4, function
// in 6, blanks at 7-8, and a name from column 9 that must not start with a blank. Returns false on
// any mismatch.
bool SplitListLine(const std::string& line, ListLineFields* fields) {
    // Gives the value of one hex digit in either case, or -1 for any other character.
    auto hex = [&line](size_t at) -> int {
        const char c = line[at];
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    // "BB:DD:F  " and a name that starts right there.
    if (line.size() < 10 || line[2] != ':' || line[5] != ':' || line[7] != ' ' || line[8] != ' ' || line[9] == ' ')
        return false;
    // Bus and device must be two hex digits each; the bus may be anything from 00 to FF.
    for (size_t at : {0, 1, 3, 4})
        if (hex(at) < 0) return false;
    const uint32_t device = uint32_t(hex(3) * 16 + hex(4));
    // Rejects a device above 1Fh or a function outside 0-7; "03:20:0" fails here.
    if (device > 0x1F || line[6] < '0' || line[6] > '7') return false;
    // The name must be printable ASCII only, so a tab or a byte of 0x80 or above rejects the line.
    for (size_t at = 9; at < line.size(); ++at)
        if (line[at] < 0x20 || line[at] > 0x7E) return false;
    // Fields are written only after every check has passed, so a rejected line leaves them
    // untouched.
    fields->bus = uint32_t(hex(0) * 16 + hex(1));
    fields->device = device;
    fields->function = uint32_t(line[6] - '0');
    fields->part = line.substr(9);
    return true;
}

namespace {

// The words of a text: its runs of characters other than blanks and control characters.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        // Bytes at or below the blank, and DEL, end a word; bytes of 0x80 and above count as word
        // characters because the test uses the unsigned value.
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    // Keeps a final word that runs to the end of the text.
    if (!word.empty()) words.push_back(word);
    return words;
}

// Upper-cases byte by byte, so name and function matching ignore case.
std::string Upper(std::string text) {
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// True when count hex digits start at from; running past the end of text gives false.
bool HexDigits(const std::string& text, size_t from, size_t count) {
    for (size_t i = from; i < from + count; ++i)
        if (i >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

// "BB:DD:F" or "BB:DD.F" with a device of at most 1Fh and a function of 0 to 7, as a list line
// writes it; empty for any other word.
std::string FunctionOf(const std::string& word) {
    if (word.size() != 7 || !HexDigits(word, 0, 2) || word[2] != ':' || !HexDigits(word, 3, 2) ||
        (word[5] != ':' && word[5] != '.') || word[6] < '0' || word[6] > '7')
        return std::string();
    // The device digits are parsed only after HexDigits has accepted them, so stoul sees two valid
    // hex digits.
    if (std::stoul(word.substr(3, 2), nullptr, 16) > 0x1F) return std::string();
    std::string function = Upper(word);
    // Normalises the separator, so "03:1f.2" comes back as "03:1F:2".
    function[5] = ':';
    return function;
}

}  // namespace

// Finds the first catalogued part named anywhere in free text, comparing whole words without
// regard to case or spacing, along with the function written just before it.
NamedPart FindNamedPart(const std::string& line) {
    // A function written without a blank before the name ("03:00:0Corvane KB-23") stands
    // for two words.
    std::vector<std::string> words;
    for (const std::string& word : Words(line)) {
        // Only the first seven characters are tested, so "03:00:0Corvane" splits into "03:00:0"
        // and "Corvane"; a word of exactly seven characters stays whole.
        if (word.size() > 7 && !FunctionOf(word.substr(0, 7)).empty()) {
            words.push_back(word.substr(0, 7));
            words.push_back(word.substr(7));
        } else {
            words.push_back(word);
        }
    }
    // True when the words from position at equal name word for word, ignoring case; false when
    // name would run past the last word.
    auto wordsAt = [&words](size_t at, const std::vector<std::string>& name) {
        if (at + name.size() > words.size()) return false;
        for (size_t i = 0; i < name.size(); ++i)
            if (Upper(words[at + i]) != Upper(name[i])) return false;
        return true;
    };
    NamedPart named;
    // Stops at the first position where a part is found, so the earliest mention in the text wins.
    for (size_t at = 0; at < words.size() && named.part.empty(); ++at) {
        size_t longest = 0;
        // Among rows matching at one position, the row with the most words wins; on equal length
        // the earlier row is kept, because only a strictly longer match replaces it.
        for (int row = 0; row + 1 < g_nDeviceTableSize; ++row) {  // the catch-all row names no part alone
            const std::vector<std::string> name = Words(g_DeviceTable[row].pszName);
            if (name.size() > longest && wordsAt(at, name)) {
                longest = name.size();
                named.part = g_DeviceTable[row].pszName;
            }
        }
        const std::string& ids = words[at];
        // Fallback for the unknown-part layout: a "VVVV.DDDD" word followed by the catch-all
        // name's words. The result is the upper-cased ids, two blanks and that name.
        if (named.part.empty() && ids.size() == 9 && HexDigits(ids, 0, 4) && ids[4] == '.' && HexDigits(ids, 5, 4) &&
            wordsAt(at + 1, Words(g_DeviceTable[g_nDeviceTableSize - 1].pszName)))
            named.part = Upper(ids) + "  " + g_DeviceTable[g_nDeviceTableSize - 1].pszName;
        // The function comes only from the word directly before the part, and stays empty when
        // that word is not in function form.
        if (!named.part.empty() && at > 0) named.function = FunctionOf(words[at - 1]);
    }
    return named;
}
