/*
 * Turns the outcome of an EEPROM "Program" into status text. Refusals map straight to fixed
 * messages. Otherwise the per-byte findings of the read-back are grouped into contiguous address
 * ranges by ByteRangesWhere and printed in hex by RangeListText and BytesText. ProgramVerdictOf
 * builds a short summary from CauseText, WholeText and WrittenText, then appends one part per
 * finding kind, first for bytes below writeEnd and then for those at or past it. NotHeldText uses
 * the same range helpers to say where a recorded chip differs from the shown image.
 */
#include "app/program_report.h"

#include <algorithm>
#include <array>
#include <initializer_list>

// ProgramRefusalText returns this for FlashModeUnknown when the flash was not busy at the read.
const char* const kFlashModeUnknownText =
    "Programming fail: the flash's address mode could not be told from what it answered; nothing erased or written: "
    "select the function again to read it anew";

const char* const kFlashModeUnreadText =
    "EEPROM read went wrong: the flash's address mode could not be told, so the pages may not show what it holds; "
    "\"Read\" reads it anew, and \"Program\" erases nothing until a read tells the mode";

// Addresses are scanned once in rising order, so the ranges come out sorted and never overlap. For
// example, take true at 3, 4, 5 and 8 gives 3-5 and 8-8. When begin >= end there are no ranges.
std::vector<ByteRange> ByteRangesWhere(uint32_t begin, uint32_t end, const std::function<bool(uint32_t)>& take) {
    std::vector<ByteRange> ranges;
    for (uint32_t a = begin; a < end; ++a) {
        if (!take(a)) continue;
        // An address directly after the last range extends it; any gap starts a new range.
        if (!ranges.empty() && ranges.back().last + 1 == a) ranges.back().last = a;
        else ranges.push_back({a, a});
    }
    return ranges;
}

wxString RangeListText(const std::vector<ByteRange>& ranges) {
    wxString text;
    for (const ByteRange& range : ranges) {
        if (!text.empty()) text += ", ";
        // A one-byte range prints as a single address, for example 40h, while 40h to 41h prints as
        // "40h-41h".
        text += range.first == range.last
                    ? wxString::Format("%02Xh", unsigned(range.first))
                    : wxString::Format("%02Xh-%02Xh", unsigned(range.first), unsigned(range.last));
    }
    return text;
}

wxString BytesText(const unsigned char* bytes, const ByteRange& range) {
    wxString text;
    // At most eight bytes are printed: for the range 10h-1Fh, last becomes 17h and " ..." marks
    // the rest.
    const uint32_t last = std::min(range.last, range.first + 7);
    for (uint32_t a = range.first; a <= last; ++a) text += wxString::Format(a == range.first ? "%02X" : " %02X", unsigned(bytes[a]));
    if (last < range.last) text += " ...";
    return text;
}

namespace {

// Why the bytes from `writeEnd` on are not written: the count word, or the EEPROM's length.
wxString LimitText(const EepromProgramOutcome& o) {
    // For a serial flash the bound is the count word plus 3, capped at 1FFh: count 0010h gives
    // "00h-13h". Otherwise it is writeEnd - 1, so writeEnd 80h gives "00h-7Fh".
    if (o.serialFlash) {
        const unsigned count = o.count;
        return wxString::Format("the count word %04Xh covers 00h-%02Xh only", count, std::min(count + 3, 511u));
    }
    return wxString::Format("the EEPROM holds 00h-%02Xh only", unsigned(o.writeEnd - 1));
}

// Why a write that reached the chip stopped, or a check after a word that read otherwise.
wxString StopText(const EepromProgramOutcome& o) {
    const EepromWriteReport& report = o.write;
    // Only these five stops produce text; any other stop gives an empty string, which tells
    // CauseText to look at the read-back instead.
    switch (report.stop) {
    case EepromWriteStop::Word:
        return wxString::Format("the write stopped at %02Xh (the controller did not finish)", unsigned(report.at));
    case EepromWriteStop::Verify:
        return o.serialFlash
                   ? wxString::Format("the write gave up at %02Xh after ten attempts (it read back %04Xh, not %04Xh)",
                                      unsigned(report.at), unsigned(report.read), unsigned(report.wanted))
                   : wxString::Format("the check after writing %02Xh read %04Xh, not %04Xh", unsigned(report.at),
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

bool Is(EepromFound found, std::initializer_list<EepromFound> any) {
    return std::find(any.begin(), any.end(), found) != any.end();
}

// Why the chip does not hold the pages, when the write did not stop: what the read-back could
// not read, what no write covers, or words that read back otherwise.
wxString CauseText(const EepromProgramOutcome& o) {
    // A stop the write reported takes precedence over anything the read-back found.
    if (wxString stop = StopText(o); !stop.empty()) return stop;
    bool notRead = false, beyondWrite = false, beyondReach = false, differs = false;
    // One pass only sets flags; the returns below then pick a single cause in a fixed priority:
    // unread bytes, then differences inside the written span, then bytes past writeEnd, then bytes
    // beyond the controller's reach.
    for (uint32_t a = 0; a < kEepromImageSize; ++a) {
        const EepromFound f = o.found[a];
        // OldContent, Blank or Other at or past writeEnd counts as beyond the write; below
        // writeEnd it counts as a difference.
        if (f == EepromFound::NotReadBack) notRead = true;
        else if (f == EepromFound::BeyondReach) beyondReach = true;
        else if (Is(f, {EepromFound::OldContent, EepromFound::Blank, EepromFound::Other}))
            (a >= o.writeEnd ? beyondWrite : differs) = true;
    }
    if (notRead) {
        if (o.readBackFlashBusy) return "the flash is busy";
        if (o.readBackModeUnknown) return "the flash's address mode is not known";
        return "the read-back stopped";
    }
    if (differs) return "the read-back differs from the pages";
    if (beyondWrite) return o.serialFlash ? "the pages show pairs beyond the count" : "the pages show bytes beyond the EEPROM";
    if (beyondReach) return "the pages show bytes beyond the controller's reach";
    return "the chip does not hold the pages";
}

// What the chip holds as a whole, of the bytes the pages show that its controller reaches.
wxString WholeText(const EepromProgramOutcome& o) {
    // Bytes not compared or beyond reach are left out of every count. A NotReadBack byte counts as
    // compared but not known, so 10 compared, 2 unread and 8 held reads "holds 8 of the 10 bytes
    // shown". With nothing compared, known stays 0 and the text says nothing could be read back.
    unsigned compared = 0, known = 0, held = 0;
    for (EepromFound f : o.found) {
        if (Is(f, {EepromFound::NotCompared, EepromFound::BeyondReach, EepromFound::BeyondReachAsRead})) continue;
        ++compared;
        if (f != EepromFound::NotReadBack) ++known;
        if (f == EepromFound::Held) ++held;
    }
    if (known == 0) return "nothing could be read back";
    if (held == compared) return "the chip holds every byte it reaches";
    return wxString::Format("the chip holds %u of the %u bytes shown", held, compared);
}

// What this "Program" wrote (`programmed`: the ranges of o.programmed).
wxString WrittenText(const EepromProgramOutcome& o, const std::vector<ByteRange>& programmed) {
    if (!o.wroteAny) return "nothing was written";
    // An erase that did not end may have ended any time after: what the flash holds is known
    // only from a read of it.
    if (o.write.stop == EepromWriteStop::EraseUnfinished)
        return "an erase of the flash was started, so what it holds is not known";
    // No programmed range but an erase means the flash was cleared and no byte was written
    // afterwards.
    if (programmed.empty()) return o.write.erased ? "the flash was erased, nothing programmed" : "nothing programmed";
    if (programmed.size() <= 2) return RangeListText(programmed) + " programmed";
    // With more than two ranges the summary gives a word count. A word is an even-odd byte pair
    // with either byte programmed, so bytes 40h, 41h and 43h count as two words.
    unsigned words = 0;
    for (uint32_t a = 0; a < kEepromImageSize; a += 2) words += o.programmed[a] || o.programmed[a + 1] ? 1 : 0;
    return wxString::Format("%u words programmed", words);
}

}  // namespace

// A stop that is no refusal gives an empty text, which ProgramVerdictOf replaces with a generic
// refusal.
wxString ProgramRefusalText(EepromWriteStop stop, uint16_t count, bool busyAtRead) {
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
    case EepromWriteStop::FlashBusy:
        return "Programming fail: the flash is busy (an erase or a write has not ended): nothing could be read back; "
               "nothing was written";
    case EepromWriteStop::FlashModeUnknown:
        // When the flash was busy at the read, nothing of it is known, so the text asks for a new
        // read instead of pointing at the address mode.
        return busyAtRead ? "Programming fail: the flash was busy when it was read (an erase or a write had not "
                            "ended), so nothing of it is known; nothing erased or written: select it again to read it"
                          : kFlashModeUnknownText;
    case EepromWriteStop::CountRefused:
        return wxString::Format("Programming fail: the count word %04Xh is outside %04Xh-%04Xh; nothing erased or written",
                                unsigned(count), unsigned(kSerialFlashCountMin), unsigned(kSerialFlashCountMax));
    case EepromWriteStop::Word:
        return "Programming fail: the flash did not answer the read of its status; nothing was erased or written";
    default: return wxString();
    }
}

ProgramVerdict ProgramVerdictOf(const EepromProgramOutcome& o) {
    // NotReadBefore has no text in ProgramRefusalText, so it is handled here; the message lists
    // every byte marked unread.
    if (o.refused && o.write.stop == EepromWriteStop::NotReadBefore) {
        const wxString text = "Programming fail: the EEPROM pages show " +
                              RangeListText(ByteRangesWhere(0, kEepromImageSize, [&](uint32_t a) { return o.notRead[a]; })) +
                              " unread (a read of them failed), and they could not be read now; nothing written: "
                              "select the function again to read it";
        // For a refusal the text and the summary are the same string, so the status bar shows the
        // whole message.
        return {false, text, text};
    }
    if (o.refused) {
        wxString refused = ProgramRefusalText(o.write.stop, o.write.count, o.write.busyAtRead);
        if (refused.empty()) refused = "Programming fail; nothing written";
        return {false, refused, refused};
    }
    // Selects the addresses whose finding is in `what` and that lie on the requested side of
    // writeEnd. Each finding kind is therefore reported separately for the written span and for
    // the span beyond it.
    auto where = [&](std::initializer_list<EepromFound> what, bool beyondWrite) {
        return ByteRangesWhere(0, kEepromImageSize, [&](uint32_t a) { return Is(o.found[a], what) && (a >= o.writeEnd) == beyondWrite; });
    };
    // reach is one past the last reachable byte: a reach of 100h prints "00h-FFh".
    const wxString reachText =
        wxString::Format("not read or written (the EEPROM controller reaches 00h-%02Xh only)", unsigned(o.reach - 1));
    if (o.ok) {
        wxString text = "Programming OK";
        if (!o.wroteAny) text += "; nothing needed writing";
        // The bytes of the EEPROM that no command reaches: the status names them whole.
        if (o.length > o.reach) text += "; " + RangeListText({{o.reach, o.length - 1}}) + " " + reachText;
        // A check right after a word that read otherwise, where the read-back found the word.
        if (o.write.stop == EepromWriteStop::Verify)
            text += wxString::Format("; the check after writing %02Xh read %04Xh, the read-back found it held",
                                     unsigned(o.write.at), unsigned(o.write.read));
        // Details may follow in the text, but the summary stays "Programming OK".
        return {true, text, "Programming OK"};
    }

    // The programmed ranges serve both WrittenText and the range list added when there are more
    // than two.
    const std::vector<ByteRange> programmed = ByteRangesWhere(0, kEepromImageSize, [&](uint32_t a) { return o.programmed[a]; });
    const wxString summary =
        "Programming fail: " + CauseText(o) + ": " + WholeText(o) + "; " + WrittenText(o, programmed);
    std::vector<wxString> parts;
    // Two passes: bytes inside the written span first, then bytes past writeEnd with the limit
    // reason as a prefix. Within each pass the order is unread, old content, blank, then each
    // Other range with its bytes.
    for (bool beyondWrite : {false, true}) {
        const wxString prefix = beyondWrite ? "not written (" + LimitText(o) + ") and " : wxString();
        auto add = [&](EepromFound what, const wxString& text) {
            if (std::vector<ByteRange> ranges = where({what}, beyondWrite); !ranges.empty())
                parts.push_back(RangeListText(ranges) + " " + prefix + text);
        };
        add(EepromFound::NotReadBack, NotReadBackText(o));
        add(EepromFound::OldContent, "hold the old content");
        add(EepromFound::Blank, "read back blank (FFh)");
        // Other values, each range with what it holds.
        for (const ByteRange& range : where({EepromFound::Other}, beyondWrite))
            parts.push_back(RangeListText({range}) + " " + prefix + "read back as " + BytesText(o.after, range));
    }
    // BeyondReach bytes are not in either pass; they are listed once here, whatever their side of
    // writeEnd.
    if (std::vector<ByteRange> ranges =
            ByteRangesWhere(0, kEepromImageSize, [&](uint32_t a) { return o.found[a] == EepromFound::BeyondReach; });
        !ranges.empty())
        parts.push_back(RangeListText(ranges) + " " + reachText);
    // The summary counts the words of more than two ranges; the ranges follow here.
    if (programmed.size() > 2) parts.push_back(RangeListText(programmed) + " programmed");
    if (o.result == 0) parts.push_back("the image is kept: \"Program\" writes it again");

    wxString text = summary;
    // Parts are joined after the summary with "; ", so the summary is always the start of the full
    // text.
    for (const wxString& part : parts) text += "; " + part;
    return {false, text, summary};
}

wxString NotHeldText(const unsigned char* shown, const EepromRecord* record, const bool* compared) {
    if (!record) return ", which that chip is not known to hold";
    // A byte counts as differing only if it is compared, known from the record and not held.
    // Compared bytes the record does not know go to the second list.
    std::vector<ByteRange> differ = ByteRangesWhere(
        0, kEepromImageSize, [&](uint32_t a) { return compared[a] && record->known[a] && !record->Holds(a, shown[a]); });
    std::vector<ByteRange> unknown = ByteRangesWhere(0, kEepromImageSize, [&](uint32_t a) { return compared[a] && !record->known[a]; });
    wxString text;
    if (!differ.empty()) text = ", which that chip does not hold at " + RangeListText(differ);
    // When both lists exist, the unknown part is chained with "nor". An empty result means every
    // compared byte is known and held.
    if (!unknown.empty())
        text += (text.empty() ? ", which that chip is not known to hold at " : ", nor is it known to hold it at ") +
                RangeListText(unknown);
    return text;
}
