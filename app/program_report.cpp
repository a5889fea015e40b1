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

wxString BytesText(const unsigned char* bytes, const ByteRange& range) {
    wxString text;
    const uint32_t last = std::min(range.last, range.first + 7);
    for (uint32_t a = range.first; a <= last; ++a) text += wxString::Format(a == range.first ? "%02X" : " %02X", unsigned(bytes[a]));
    if (last < range.last) text += " ...";
    return text;
}

namespace {

// What the read-back after a write found at a compared byte.
enum class Found {
    Held,           // what the pages show
    NotReadBack,    // nothing: the read-back stopped before it, or could not be made
    OldContent,     // what the chip held before the write (as a read of it had delivered)
    Blank,          // FFh, the whole word
    Other,          // other values
    Unreachable,    // beyond the controller's reach, where the pages show what no read shows
    UnreachableAsRead,  // beyond the reach, where the pages show what a read shows there (FFh)
};

Found FoundAt(const unsigned char* shown, const EepromProgramOutcome& o, uint32_t a) {
    if (a >= o.reach) return shown[a] == 0xFF ? Found::UnreachableAsRead : Found::Unreachable;
    if (!o.afterKnown[a]) return Found::NotReadBack;
    if (o.after[a] == shown[a]) return Found::Held;
    // A byte that differs is told by the word it belongs to, as the chip holds words.
    const uint32_t w = a & ~1u;
    if (o.after[w] == 0xFF && o.after[w + 1] == 0xFF) return Found::Blank;
    bool old = true;
    for (uint32_t b = w; b <= w + 1; ++b) old = old && o.beforeKnown[b] && o.before[b] == o.after[b];
    return old ? Found::OldContent : Found::Other;
}

// Why the bytes from `writeEnd` on are not written: the count word, or the EEPROM's length.
wxString LimitText(const EepromProgramOutcome& o) {
    if (o.serialFlash) {
        const unsigned count = o.count;
        return wxString::Format("the count word %04Xh covers 00h-%02Xh only", count, std::min(count + 3, 511u));
    }
    return wxString::Format("the EEPROM holds 00h-%02Xh only", unsigned(o.writeEnd - 1));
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

wxString NotReadBackText(const EepromProgramOutcome& o) {
    if (o.readBackFlashBusy) return "could not be read back (the flash is busy)";
    if (o.readBackModeUnknown) return "could not be read back (the flash's address mode is not known)";
    return "could not be read back";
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

ProgramVerdict ProgramVerdictOf(const unsigned char* shown, const EepromProgramOutcome& o) {
    const EepromWriteReport& report = o.write;
    if (o.refused) {
        wxString refused = ProgramRefusalText(report.stop, report.count);
        return {false, refused.empty() ? wxString("Programming fail; nothing written") : refused};
    }
    std::array<Found, 512> found;
    for (uint32_t a = 0; a < 512; ++a) found[a] = o.compared[a] ? FoundAt(shown, o, a) : Found::Held;
    auto where = [&](Found what, bool beyondWrite) {
        return ByteRangesWhere(0, 512, [&](uint32_t a) { return found[a] == what && (a >= o.writeEnd) == beyondWrite; });
    };
    const wxString reachText =
        wxString::Format("not read or written (the EEPROM controller reaches 00h-%02Xh only)", unsigned(o.reach - 1));
    const bool held = std::all_of(found.begin(), found.end(),
                                  [](Found f) { return f == Found::Held || f == Found::UnreachableAsRead; });
    if (o.result > 0 && held) {
        // The bytes of the EEPROM that no command reaches: the status names them whole.
        wxString text = "Programming OK";
        if (o.length > o.reach) text += "; " + RangeListText({{o.reach, o.length - 1}}) + " " + reachText;
        return {true, text};
    }

    std::vector<wxString> parts;
    if (o.result == 0) {
        if (wxString stop = StopText(report); !stop.empty()) parts.push_back(stop);
    }
    for (bool beyondWrite : {false, true}) {
        const wxString prefix = beyondWrite ? "not written (" + LimitText(o) + ") and " : wxString();
        auto add = [&](Found what, const wxString& text) {
            if (std::vector<ByteRange> ranges = where(what, beyondWrite); !ranges.empty())
                parts.push_back(RangeListText(ranges) + " " + prefix + text);
        };
        add(Found::NotReadBack, NotReadBackText(o));
        add(Found::OldContent, "hold the old content");
        add(Found::Blank, "read back blank (FFh)");
        // Other values, each range with what it holds.
        for (const ByteRange& range : where(Found::Other, beyondWrite))
            parts.push_back(RangeListText({range}) + " " + prefix + "read back as " + BytesText(o.after, range));
    }
    if (std::vector<ByteRange> ranges = ByteRangesWhere(0, 512, [&](uint32_t a) { return found[a] == Found::Unreachable; });
        !ranges.empty())
        parts.push_back(RangeListText(ranges) + " " + reachText);

    // What was programmed: the words written, read back by the write and by the read-back.
    std::vector<ByteRange> programmed = ByteRangesWhere(0, 512, [&](uint32_t a) {
        return report.written[a / 2] && o.afterKnown[a] && o.after[a] == shown[a];
    });
    bool wroteAny = report.erased;
    for (bool word : report.written) wroteAny = wroteAny || word;
    if (!programmed.empty()) parts.push_back(RangeListText(programmed) + " programmed");
    else if (!wroteAny && o.result > 0) parts.push_back("nothing needed writing");
    else parts.push_back("nothing programmed");
    if (o.result == 0) parts.push_back("the image is kept: \"Program\" writes it again");

    wxString text = "Programming fail";
    for (size_t k = 0; k < parts.size(); ++k) text += (k == 0 ? ": " : "; ") + parts[k];
    return {false, text};
}

wxString NotHeldText(const unsigned char* shown, const EepromRecord* record, const bool* compared) {
    if (!record) return ", which that chip is not known to hold";
    std::vector<ByteRange> differ = ByteRangesWhere(
        0, 512, [&](uint32_t a) { return compared[a] && record->known[a] && record->bytes[a] != shown[a]; });
    std::vector<ByteRange> unknown = ByteRangesWhere(0, 512, [&](uint32_t a) { return compared[a] && !record->known[a]; });
    wxString text;
    if (!differ.empty()) text = ", which that chip does not hold at " + RangeListText(differ);
    if (!unknown.empty())
        text += (text.empty() ? ", which that chip is not known to hold at " : ", nor is it known to hold it at ") +
                RangeListText(unknown);
    return text;
}
