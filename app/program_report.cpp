#include "app/program_report.h"

#include <algorithm>
#include <array>

const char* const kFlashModeUnknownText =
    "Programming fail: the read at selection could not tell the flash's address mode; nothing erased or written";

const char* const kFlashModeUnreadText =
    "EEPROM read went wrong: the flash's address mode could not be told, so the pages may not show what it holds; "
    "select the function again to read it anew (\"Program\" erases nothing until then)";

std::vector<ByteRange> ByteRangesWhere(uint32_t begin, uint32_t end, const std::function<bool(uint32_t)>& take) {
    std::vector<ByteRange> ranges;
    for (uint32_t a = begin; a < end; ++a) {
        if (!take(a)) continue;
        if (!ranges.empty() && ranges.back().last + 1 == a) ranges.back().last = a;
        else ranges.push_back({a, a});
    }
    return ranges;
}

wxString RangeListText(const std::vector<ByteRange>& ranges) {
    wxString text;
    for (const ByteRange& range : ranges) {
        if (!text.empty()) text += ", ";
        text += range.first == range.last
                    ? wxString::Format("%02Xh", unsigned(range.first))
                    : wxString::Format("%02Xh-%02Xh", unsigned(range.first), unsigned(range.last));
    }
    return text;
}

void KnowBeyondReach(unsigned char* bytes, bool* known, uint32_t reach, uint32_t end) {
    for (uint32_t a = reach; a < end && a < 512; ++a) {
        bytes[a] = 0xFF;
        known[a] = true;
    }
}

namespace {

// What became of a byte of the image that the chip does not hold as the pages show it.
enum class Fate {
    Held,             // the chip holds it
    Unverified,       // written, and the write or its read-back did not end as it should
    ErasedUnchecked,  // erased, and the check that the flash reads blank failed
    Erased,           // erased, and the write stopped before it
    NotWritten,       // inside what the write covers, and not written (the write stopped first)
    Unknown,          // nothing is known of it (no read or write of it succeeded)
    BeyondErased,     // beyond the limit, and wiped by the erase
    Beyond,           // beyond the limit
};

EepromWordFate WordFate(const EepromWriteReport& report, uint32_t address) { return report.words[address / 2]; }

Fate FateOf(const ProgramFacts& f, uint32_t a) {
    if (f.after.Holds(a, f.shown[a])) return Fate::Held;
    const EepromWriteReport& report = *f.report;
    const EepromWordFate word = WordFate(report, a);
    if (word == EepromWordFate::Unverified) {
        switch (report.stop) {
        case EepromWriteStop::Word:
        case EepromWriteStop::Verify: return Fate::Unverified;
        case EepromWriteStop::EraseCheck: return Fate::ErasedUnchecked;
        default: return Fate::Unknown;
        }
    }
    if (!f.after.known[a]) return Fate::Unknown;
    if (a >= f.limit.limit) {
        // Wiped by this erase only where the flash held something else before.
        bool wiped = word == EepromWordFate::Erased && !f.before.Holds(a, 0xFF);
        return wiped ? Fate::BeyondErased : Fate::Beyond;
    }
    return word == EepromWordFate::Erased ? Fate::Erased : Fate::NotWritten;
}

wxString LimitText(const ProgramLimit& limit) {
    const unsigned last = unsigned(limit.limit - 1);
    switch (limit.why) {
    case ProgramLimit::Why::Count:
        return wxString::Format("the count word %04Xh covers 00h-%02Xh only", unsigned(limit.count), last);
    case ProgramLimit::Why::Length: return wxString::Format("the EEPROM holds 00h-%02Xh only", last);
    case ProgramLimit::Why::Reach: break;
    }
    return wxString::Format("the EEPROM controller reaches 00h-%02Xh only", last);
}

// Why a write that reached the chip stopped.
wxString StopText(const EepromWriteReport& report) {
    switch (report.stop) {
    case EepromWriteStop::Word:
        return wxString::Format("the write stopped at %02Xh (the controller did not finish)", unsigned(report.at));
    case EepromWriteStop::Verify:
        return wxString::Format("the write stopped at %02Xh (it read back %04Xh, not %04Xh)", unsigned(report.at),
                                unsigned(report.read), unsigned(report.wanted));
    case EepromWriteStop::EraseUnfinished: return "the erase of the flash did not end";
    case EepromWriteStop::EraseCheck:
        return report.readFailed ? wxString("the erased flash could not be read")
                                 : wxString::Format("the erased flash read %04Xh at 00h, not FFFFh", unsigned(report.read));
    case EepromWriteStop::ModeTest: return "the test of the flash's address mode did not end";
    default: return wxString();
    }
}

}  // namespace

wxString ProgramRefusalText(EepromWriteStop stop, uint16_t count) {
    switch (stop) {
    case EepromWriteStop::NoProtocol:
        return "Programming fail: the program has no EEPROM protocol for this function; nothing written";
    case EepromWriteStop::NotDeviceZero:
        return "Programming fail: this EEPROM is programmed through device 0 only; nothing written";
    case EepromWriteStop::UartSwitchOff:
        return "Programming fail: the UART EEPROMs are programmed only with the /su6xep switch; nothing written";
    case EepromWriteStop::NoLength: return "Programming fail: the EEPROM length is 0; nothing written";
    case EepromWriteStop::BeyondReach:
        return "Programming fail: a changed word lies beyond the reach of the EEPROM controller; nothing written";
    case EepromWriteStop::FlashModeUnknown: return kFlashModeUnknownText;
    case EepromWriteStop::CountRefused:
        return wxString::Format("Programming fail: the count word %04Xh is outside %04Xh-%04Xh; nothing erased or written",
                                unsigned(count), unsigned(kSerialFlashCountMin), unsigned(kSerialFlashCountMax));
    default: return wxString();
    }
}

wxString ProgramStatusText(const ProgramFacts& f) {
    const EepromWriteReport& report = *f.report;
    if (f.result == 0) {
        if (wxString refused = ProgramRefusalText(report.stop, report.count); !refused.empty()) return refused;
    }
    std::array<Fate, 512> fates;
    for (uint32_t a = 0; a < 512; ++a) fates[a] = f.compared[a] ? FateOf(f, a) : Fate::Held;
    const bool allHeld = std::all_of(fates.begin(), fates.end(), [](Fate fate) { return fate == Fate::Held; });
    if (f.result > 0 && allHeld) return "Programming OK";

    std::vector<wxString> parts;
    if (f.result == 0) {
        if (wxString stop = StopText(report); !stop.empty()) parts.push_back(stop);
    }
    auto add = [&](Fate fate, const wxString& what) {
        std::vector<ByteRange> ranges = ByteRangesWhere(0, 512, [&](uint32_t a) { return fates[a] == fate; });
        if (!ranges.empty()) parts.push_back(RangeListText(ranges) + " " + what);
    };
    add(Fate::Unverified, "written but not verified");
    add(Fate::ErasedUnchecked, "erased, now blank (FFh) unless the erase did not take");
    add(Fate::Erased, "erased, now blank (FFh)");
    add(Fate::NotWritten, "not written");
    add(Fate::Unknown, "not known");
    add(Fate::BeyondErased, "not written (" + LimitText(f.limit) + ") and erased, now blank (FFh)");
    add(Fate::Beyond, "not written (" + LimitText(f.limit) + ")");
    if (f.result > 0) {
        parts.push_back(wxString::Format("00h-%02Xh programmed", unsigned(f.limit.limit - 1)));
    } else {
        bool touched = report.erased;
        for (EepromWordFate word : report.words)
            if (word != EepromWordFate::Untouched) touched = true;
        parts.push_back(touched ? wxString("the image is kept: \"Program\" writes it again") : wxString("nothing written"));
    }
    wxString text = "Programming fail";
    for (size_t k = 0; k < parts.size(); ++k) text += (k == 0 ? ": " : "; ") + parts[k];
    return text;
}

wxString NotHeldText(const unsigned char* shown, const ChipImage& chip, const bool* compared) {
    std::vector<ByteRange> differ = ByteRangesWhere(
        0, 512, [&](uint32_t a) { return compared[a] && chip.known[a] && chip.bytes[a] != shown[a]; });
    std::vector<ByteRange> unknown = ByteRangesWhere(0, 512, [&](uint32_t a) { return compared[a] && !chip.known[a]; });
    wxString text;
    if (!differ.empty()) text = ", which that chip does not hold at " + RangeListText(differ);
    if (!unknown.empty())
        text += (text.empty() ? ", which that chip is not known to hold at " : ", nor is it known to hold it at ") +
                RangeListText(unknown);
    return text;
}
