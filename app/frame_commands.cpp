// The frame's EEPROM commands, the EEPROM image files and the register dump.
#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>

#include "app/dispatch.h"
#include "app/eeprom_file.h"
#include "app/file_write.h"
#include "app/file_dialog.h"
#include "app/question_dialog.h"
#include "app/program_report.h"
#include "app/frame.h"
#include "pagekit/page_protocol.h"
#include "app/register_dump.h"
#include "eeprom/eeprom.h"
#include "hw/catalogue.h"
#include "hw/cfgaccess.h"
#include "hw/debug.h"
#include "hw/devices.h"
#include "hw/flags.h"
#include "platform/win32.h"

namespace {

// Writes the text as the file, whole or not at all (an earlier file of that name stays as it
// was, unless it had to be written in place). A file that cannot be written is reported by
// the toolkit's error log, and the answer is the status that says why (`what`, "EEPROM file",
// and the path first); empty when written and on the disk.
wxString WriteTextFile(const wxString& what, const wxString& path, const std::string& text) {
    const FileWriteResult result = WriteFileWhole(std::string(path.fn_str()), text);
    const wxString reason = wxString::FromUTF8(result.why);
    const wxString named = what + " \"" + path + "\"";
    switch (result.outcome) {
    case FileWriteOutcome::Written: break;
    case FileWriteOutcome::Refused:
        wxLogError("%s", named + " not saved: " + reason + ". A file that was there is unchanged.");
        return what + " not saved: " + path + ": " + reason;
    case FileWriteOutcome::Incomplete:
        wxLogError("%s", named + " not saved: " + reason +
                             ". The file was being written in place and may now be incomplete.");
        return what + " not saved: " + path + ": " + reason + "; the file may now be incomplete";
    case FileWriteOutcome::NotOnDisk:
        wxLogError("%s", named + " holds the new content, but it is not known to be on the disk: its folder could "
                                 "not be synced (" + reason + ").");
        return what + " written to " + path + ", but not known to be on the disk: its folder could not be synced (" +
               reason + ")";
    }
    return wxString();
}

// Why an EEPROM command does nothing at the selected function.
const char* const kNoEepromPageText = "the selected function shows no EEPROM page";

// Why an EEPROM image file is not loaded, for the error log (after the file's name).
wxString EepromFileTrouble(const EepromFileText& file) {
    switch (file.result) {
    case EepromFileRead::CannotOpen: return "cannot be opened (" + wxSysErrorMsgStr(unsigned(file.systemError)) + ")";
    case EepromFileRead::ReadError: return "cannot be read (" + wxSysErrorMsgStr(unsigned(file.systemError)) + ")";
    case EepromFileRead::NotRegular: return "is not a regular file: a pipe, a device or a folder holds no EEPROM image";
    case EepromFileRead::TooLarge:
        return wxString::Format("is larger than %u bytes, more than any EEPROM image file holds",
                                kEepromFileMaxBytes);
    case EepromFileRead::Read: break;
    }
    return wxString();
}

// Why a function of an EEPROM family is given no type code: its EEPROM is programmed
// elsewhere, or not without a switch.
wxString NotProgrammedHereText(EepromCondition condition) {
    switch (condition) {
    case EepromCondition::UpstreamPort:
        return "Programming fail: this switch's EEPROM is programmed at its upstream port; nothing written";
    case EepromCondition::Device0: return ProgramRefusalText(EepromWriteStop::NotDeviceZero);
    case EepromCondition::Su6xEP: return ProgramRefusalText(EepromWriteStop::UartSwitchOff);
    case EepromCondition::None: break;
    }
    return wxString();
}


}  // namespace

void TessalFrame::ShowEepromPages(bool afterProgram) {
    if (!DeviceSelected()) return;
    const DeviceRecord& record = Selected();
    const EepromFamily* family = EepromFamilyOf(record.usDeviceId);
    if (!family) return;
    if (!EepromConditionHolds(afterProgram ? family->program : family->refresh, record, g_blSu6xEP)) return;
    for (int number : {family->page1, family->page2}) {
        const PageBinding* binding = number ? PageRow(number).binding : nullptr;
        wxPanel* page = Page(number);
        if (page && binding && binding->showEEPROM) binding->showEEPROM(page, record, ep);
    }
}

void TessalFrame::OnMenuReadEepromClick(wxCommandEvent&) {
    // "Read" reads the chip as a selection does, and shows it with the selection's status.
    // Where a selection reads nothing, it says why and changes nothing.
    if (g_blNoEP) {
        SetStatus("EEPROM not read: " + NotReadWhy(DeviceRecord(), 0));
        return;
    }
    if (!DeviceSelected()) return;
    const DeviceRecord& record = Selected();
    const uint16_t ulType = EepromTypeOf(record.usDeviceId);
    if (!ShowsEepromPages()) {
        // Why a selection reads nothing here, where it tells; else that no page shows it.
        const bool readable = ReadsEepromAtSelection(record, ulType, g_blSu6xEP) &&
                              eeprom_read_refusal(ulType, record.ulDevice) == EepromWriteStop::None;
        SetStatus("EEPROM not read: " + (readable ? wxString(kNoEepromPageText) : NotReadWhy(record, ulType)));
        return;
    }
    // The read goes into a copy: a read that fails leaves the pages as they were, with what
    // the user typed or loaded.
    unsigned char image[sizeof ep];
    std::memcpy(image, ep, sizeof ep);
    EepromReadResult read;
    if (ReadsEepromAtSelection(record, ulType, g_blSu6xEP)) read = ReadEeprom(record, ulType, image);
    if (!read.tried) {
        SetStatus("EEPROM not read: " + NotReadWhy(record, ulType));
        return;
    }
    if (read.failed) {
        SetStatus(ReadFailedText(read, "the EEPROM pages are unchanged"));
        return;
    }
    std::memcpy(ep, image, sizeof ep);
    TakeRead(read);
    ShowEepromPages(false);
    SetStatus(read.status);
}

void TessalFrame::OnMenuClearEpromClick(wxCommandEvent&) {
    if (g_blNoEP || !DeviceSelected()) return;
    if (!ShowsEepromPages()) {
        SetStatus(wxString("Nothing cleared: ") + kNoEepromPageText);
        return;
    }
    OutputDebugStringA("ClearEpromClick");
    std::memset(ep, 0xFF, sizeof ep);
    std::fill(std::begin(m_abUnreadBits), std::end(m_abUnreadBits), uint8_t(0));
    m_epSource = EepromImageSource::Cleared();
    ShowEepromPages(false);
    SetStatus("Done");
}

void TessalFrame::OnMenuLoadDefaultContentClick(wxCommandEvent&) {
    if (g_blNoEP || !DeviceSelected()) return;
    if (!ShowsEepromPages()) {
        SetStatus(wxString("No default content loaded: ") + kNoEepromPageText);
        return;
    }
    const DeviceRecord& record = Selected();
    std::memset(ep, 0, sizeof ep);
    std::fill(std::begin(m_abUnreadBits), std::end(m_abUnreadBits), uint8_t(0));
    const EepromFamily* family = EepromFamilyOf(record.usDeviceId);
    if (family && EepromConditionHolds(family->refresh, record, g_blSu6xEP)) {
        for (int number : {family->page1, family->page2}) {
            const PageBinding* binding = number ? PageRow(number).binding : nullptr;
            wxPanel* page = Page(number);
            if (page && binding && binding->loadDefaultEEPROM)
                binding->loadDefaultEEPROM(page, record.usVendorId, DefaultContentDeviceId(record.usDeviceId), ep);
        }
    }
    m_epSource = EepromImageSource::DefaultsOf(record, ep);
    SetStatus("Done");
}

CollectResult TessalFrame::CollectEepromPages(const std::vector<int>& pages, DeviceRecord& record,
                                              unsigned char* image) {
    // The pages are collected into a copy, which becomes the image only when every field of
    // every page gave a value: a refusal leaves the image exactly as it was.
    unsigned char collected[sizeof ep];
    std::memcpy(collected, image, sizeof ep);
    for (int number : pages) {
        const PageBinding* binding = number ? PageRow(number).binding : nullptr;
        wxPanel* page = Page(number);
        if (!page || !binding || !binding->collectEEPROM) continue;
        CollectResult result = binding->collectEEPROM(page, record, collected);
        if (result) continue;
        // The page has focused the field that holds no number: bring its tab to the front
        // and keep the focus there.
        wxWindow* field = wxWindow::FindFocus();
        int at = m_pNotebook->FindPage(page);
        if (at != wxNOT_FOUND && at != m_pNotebook->GetSelection()) m_pNotebook->ChangeSelection(size_t(at));
        if (field && (field == page || page->IsDescendant(field))) field->SetFocus();
        return result;
    }
    std::memcpy(image, collected, sizeof ep);
    return CollectResult::Collected();
}

wxString TessalFrame::ProgramRefusedText(const CollectResult& result) {
    return CollectRefusedText("Programming fail: ", result, "nothing written");
}

wxString TessalFrame::CollectRefusedText(const wxString& what, const CollectResult& result, const wxString& outcome) {
    switch (result.fault) {
    case CollectResult::Fault::NotHexadecimal:
        return what + "\"" + result.field + "\" holds no hexadecimal number; " + outcome;
    case CollectResult::Fault::NoChoice:
        return what + "\"" + result.field + "\" has no choice selected; " + outcome;
    case CollectResult::Fault::TooLong:
        return what + "\"" + result.field + "\" holds a number longer than its " +
               wxString::Format("%u", result.digits) + " hexadecimal digits; " + outcome;
    case CollectResult::Fault::None:
        break;
    }
    return what + outcome;
}

void TessalFrame::OnMenuProgramEepromClick(wxCommandEvent&) {
    if (g_blNoEP || !DeviceSelected()) return;
    DeviceRecord& record = Selected();
    uint32_t ulLength = record.usEepromLength;
    uint16_t ulType = 0;
    bool collected = false;   // the pages were collected into `ep`
    wxString notHere;         // why a function of a family gets no type code here
    const EepromFamily* family = EepromFamilyOf(record.usDeviceId);
    if (!ShowsEepromPages()) {
        // The image is not this function's: nothing of it is programmed under its name.
        if (!family) notHere = ProgramRefusalText(EepromWriteStop::NoProtocol);
        else if (ProgramTypeOf(*family, record, g_blSu6xEP) == 0) notHere = NotProgrammedHereText(family->program);
        SetStatus(notHere.empty() ? wxString("Programming fail: ") + kNoEepromPageText + "; nothing written" : notHere);
        return;
    }
    if (family) {
        ulType = ProgramTypeOf(*family, record, g_blSu6xEP);
        if (EepromConditionHolds(family->program, record, g_blSu6xEP)) {
            if (CollectResult result = CollectEepromPages({family->page1, family->page2}, record, ep); !result) {
                SetStatus(ProgramRefusedText(result));
                return;
            }
            collected = true;
            if (family->lengthFromImage) {
                // The serial flash's content: its header and what the count word announces.
                const uint16_t length = uint16_t(eeprom_content_end(ulType, ep, ulLength));
                record.usEepromLength = length;
                ulLength = length;
                DebugLine("ep[2]=%x, ep[3]=%x, ulLength=%lx", unsigned(ep[2]), unsigned(ep[3]),
                      static_cast<unsigned long>(ulLength));
            }
        }
        if (ulType == 0) notHere = NotProgrammedHereText(family->program);
    }
    SetStatus("Programming EEPROM...");
    DebugLine("Corvane: before call eeprom_write, ulLength=%lx", static_cast<unsigned long>(ulLength));

    // The write covers what the pages differ in from what a read of the chip delivered, and
    // every word nothing is known of; the read-back after it decides the verdict.
    bool shown[sizeof ep];
    MarkEepromBytes(record, shown);
    // The bits a read could not deliver, blank in the image, where the user left them as
    // shown: they keep what the chip holds. What the user edited is the user's from now on,
    // FFh too, also once the pages are shown again.
    uint8_t chipBits[sizeof ep] = {};
    if (collected) {
        uint8_t edited[sizeof ep];
        MarkMeantBits(record, edited);
        for (size_t a = 0; a < sizeof ep; ++a) {
            // The edited bits are no longer unread: they stay the user's for every later
            // "Program", also one that this one's refusal leads to.
            m_abUnreadBits[a] &= uint8_t(~edited[a]);
            chipBits[a] = m_abUnreadBits[a];
        }
    }
    const EepromProgramOutcome outcome = eeprom_program(m_ulMmcfg, record.ulBus, record.ulDevice, record.ulFunction,
                                                        ulType, ep, ulLength, shown, chipBits);
    // What the chip held there is in the image now; after a write, the pages hold the user's
    // image whole.
    for (size_t a = 0; a < sizeof ep; ++a)
        if (outcome.tookChip[a] || !outcome.refused) m_abUnreadBits[a] = 0;
    ProgramVerdict verdict = ProgramVerdictOf(outcome);
    if (outcome.refused && ulType == 0 && !notHere.empty()) verdict.text = verdict.summary = notHere;
    if (!verdict.ok)
        DebugLine("eeprom_write=%d: %s", outcome.result, static_cast<const char*>(verdict.text.utf8_str()));
    // The pages keep the image the user programmed, held by the chip or not; whose it is
    // says which.
    if (verdict.ok) m_epSource = EepromImageSource::ProgrammedInto(record);
    else if (collected) m_epSource = EepromImageSource::ProgramFailedInto(record);
    SetStatus(verdict.text);
    if (record.usDeviceId == 0x3A44 || record.usDeviceId == 0x3A43) g_blAll = true;
    ShowEepromPages(true);
}

void TessalFrame::OnMenuSaveEepromFileClick(wxCommandEvent&) {
    if (!DeviceSelected()) return;
    if (!ShowsEepromPages()) {
        SetStatus(wxString("EEPROM file not saved: ") + kNoEepromPageText);
        return;
    }
    DeviceRecord& record = Selected();
    // The file holds what the pages show, typed values included, collected as "Program"
    // collects them, into a copy: Save changes nothing but the file. A field that holds no
    // value stops it before the dialog.
    unsigned char image[sizeof ep];
    std::memcpy(image, ep, sizeof ep);
    const std::vector<int> pages = EepromPageSet(record, g_blNoEP, g_blSu6xEP);
    if (CollectResult result = CollectEepromPages(pages, record, image); !result) {
        SetStatus(CollectRefusedText("EEPROM file not saved: ", result, "nothing written"));
        return;
    }
    std::optional<wxString> path = AskFilePath(this, FileDialogKind::Save, "Save EEPROM to a file");
    if (!path) return;
    // As many bytes as the pages show: the selected function's EEPROM length (a serial
    // flash's content as its count announces it), and every byte the pages show beyond it (a
    // serial flash's pairs beyond the count that are not blank).
    bool shown[sizeof ep];
    MarkEepromBytes(record, shown);
    const uint32_t length = eeprom_content_end(EepromTypeOf(record.usDeviceId), image, record.usEepromLength, shown);
    DebugLine("in save eeprom file(), size=%x", unsigned(length));
    // The first line names the selected function, whose pages show the image.
    if (wxString failed = WriteTextFile("EEPROM file", *path, FormatEepromFile(record.szName, image, length));
        !failed.empty()) {
        SetStatus(failed);
        return;
    }
    wxString status = wxString::Format("Saved %u bytes (00h-%02Xh) to %s", unsigned(length),
                                       unsigned(length ? length - 1 : 0), *path);
    // The bytes a read could not deliver and the user did not edit are blank in the file only
    // because nothing of the chip is known there: said, so that the file does not pass for
    // the chip's content.
    uint8_t meant[sizeof ep];
    MarkMeantBits(record, meant);
    if (std::vector<ByteRange> unread =
            ByteRangesWhere(0, length, [&](uint32_t a) { return (m_abUnreadBits[a] & ~meant[a]) != 0; });
        !unread.empty())
        status += "; " + RangeListText(unread) +
                  " were not read from the chip (a read of them failed): the file holds FFh there, not what the chip "
                  "holds";
    SetStatus(status);
}

bool TessalFrame::LoadEepromImageFile(const wxString& path) {
    if (!DeviceSelected()) return false;
    if (!ShowsEepromPages()) {
        SetStatus(wxString("EEPROM file not loaded: ") + kNoEepromPageText);
        return false;
    }
    // A file that cannot be read or is refused changes nothing: not the image, not the old
    // image, not the pages (which may hold edits not yet programmed).
    auto refuse = [&](const wxString& why, const wxString& where) {
        wxLogError("%s", "EEPROM file \"" + path + "\" not loaded: " + why +
                             ". The EEPROM image and the pages are unchanged.");
        SetStatus("EEPROM file not loaded: " + where);
        return false;
    };
    EepromFileText file = ReadEepromFileText(std::string(path.fn_str()));
    if (file.result != EepromFileRead::Read) return refuse("it " + EepromFileTrouble(file), path);
    // The rows go into a copy, which becomes the image once the file is taken.
    unsigned char image[sizeof ep];
    std::memcpy(image, ep, sizeof ep);
    EepromFileParse parsed = ParseEepromFile(file.text, image);
    if (!parsed.loaded) {
        if (parsed.line == 0) return refuse(wxString::FromUTF8(parsed.fault), path);
        return refuse(wxString::Format("line %u: ", parsed.line) + wxString::FromUTF8(parsed.fault),
                      wxString::Format("%s, line %u", path, parsed.line));
    }
    // A file that holds another kind of part's image is loaded only when the user says so: a
    // "Program" would write that part's bytes into this one.
    const NamedPart named = FindNamedPart(EepromFileFirstLine(file.text));
    ListLineFields selected;
    if (!named.part.empty() && SplitListLine(Selected().szName, &selected) &&
        named.part != selected.part) {
        const wxString question = wxString::Format(
            "The file %s holds the EEPROM image of a %s%s; the selected function is a %s (%s). Load it anyway?",
            path, named.part, named.function.empty() ? "" : " (" + named.function + ")", selected.part,
            std::string(Selected().szName, 7));
        if (!AskYesNo(this, "Load EEPROM file", question)) {
            SetStatus("EEPROM file not loaded: " + path + " holds the EEPROM image of a " + wxString(named.part));
            return false;
        }
    }
    // What the pages take of the file: as many bytes as a Save of them writes, and every byte
    // they show. The rest lies beyond this function's EEPROM.
    const DeviceRecord& record = Selected();
    bool shown[sizeof ep];
    MarkEepromBytes(record, shown);
    const uint32_t end = eeprom_content_end(EepromTypeOf(record.usDeviceId), image, record.usEepromLength, shown);
    auto taken = [&](uint32_t a) { return a < end || shown[a]; };
    const std::vector<ByteRange> beyond =
        ByteRangesWhere(0, parsed.stored, [&](uint32_t a) { return !taken(a); });
    unsigned count = 0, last = 0;
    for (uint32_t a = 0; a < parsed.stored; ++a)
        if (taken(a)) {
            ++count;
            last = a;
        }
    std::memcpy(ep, image, sizeof ep);
    // The bytes the file holds are the user's; every other byte keeps what is known of it: one
    // a read could not deliver stays unread, and "Program" reads it before it writes.
    std::fill(m_abUnreadBits, m_abUnreadBits + std::min<size_t>(parsed.stored, sizeof ep), uint8_t(0));
    m_epSource = EepromImageSource::LoadedFrom(path, count);
    ShowEepromPages(false);
    wxString status = wxString::Format("Loaded %u bytes (00h-%02Xh) from %s", count, last, path);
    if (!beyond.empty())
        status += "; the file's bytes " + RangeListText(beyond) +
                  " lie beyond this function's EEPROM: they are neither saved nor programmed";
    SetStatus(status);
    return true;
}

void TessalFrame::OnMenuLoadEepromFileClick(wxCommandEvent&) {
    if (g_blNoEP || !DeviceSelected()) return;
    if (!ShowsEepromPages()) {
        SetStatus(wxString("EEPROM file not loaded: ") + kNoEepromPageText);
        return;
    }
    // A cancelled dialog changes nothing: the pages keep what the user typed since the last
    // command.
    if (std::optional<wxString> path = AskFilePath(this, FileDialogKind::Open, "Load EEPROM file"))
        LoadEepromImageFile(*path);
}

void TessalFrame::OnMenuSaveRegistersClick(wxCommandEvent&) {
    std::optional<wxString> path = AskFilePath(this, FileDialogKind::Save, "Save registers to a file");
    if (!path) return;
    std::string out = RegisterDumpHeader();
    // The command's work buffer. A configuration read that fails shows FFh, as a function that
    // does not answer reads, never the bytes an earlier read left there (another function's);
    // memory that cannot be read shows as zeros. The status names both: the file is no record
    // of what the hardware holds there.
    std::vector<unsigned char> work(4096, 0);
    wxString unread, unmapped;  // "11:02:0 at 8B8h-8BBh; ...", "10:00:0 at F6A00000h; ..."
    auto note = [](wxString& list, const DeviceRecord& record, const wxString& where) {
        list += (list.empty() ? "" : "; ") + wxString(std::string(record.szName, 7)) + " at " + where;
    };
    for (int i = 0; i < m_nNumberOfDevice; ++i) {
        const DeviceRecord& record = g_arrDevices[size_t(i)];
        unsigned size = record.usCfgSize > 4096 ? 4096 : record.usCfgSize & ~3u;
        std::vector<bool> failed(size, false);
        for (unsigned offset = 0; offset < size; offset += 4) {
            unsigned char* dword = work.data() + offset;
            if (cfg_read(m_ulMmcfg, record.ulBus, record.ulDevice, record.ulFunction, offset, 4, dword) == 4) continue;
            std::fill_n(dword, 4, 0xFF);
            std::fill_n(failed.begin() + offset, 4, true);
        }
        if (std::vector<ByteRange> ranges = ByteRangesWhere(0, size, [&](uint32_t a) { return failed[a]; });
            !ranges.empty())
            note(unread, record, RangeListText(ranges));
        out += RegisterDumpFunction(record.szName, work.data(), size);
        uint32_t bar0 = uint32_t(work[0x10]) | uint32_t(work[0x11]) << 8 | uint32_t(work[0x12]) << 16 |
                        uint32_t(work[0x13]) << 24;
        uint32_t base = 0;
        if (!RegisterDumpMemoryBase(bar0, &base)) continue;
        if (physmem_read(base, 256, work.data()) != 256) {
            std::fill_n(work.begin(), 256, 0);
            note(unmapped, record, wxString::Format("%Xh", unsigned(base)));
        }
        out += RegisterDumpMemory(base, work.data());
    }
    if (wxString failed = WriteTextFile("Registers", *path, out); !failed.empty()) {
        SetStatus(failed);
        return;
    }
    wxString status = wxString::Format("Saved the registers of %d function%s to %s", m_nNumberOfDevice,
                                       m_nNumberOfDevice == 1 ? "" : "s", *path);
    if (!unread.empty()) status += ", but the reads of " + unread + " failed (shown as FFh)";
    if (!unmapped.empty())
        status += wxString(unread.empty() ? ", but" : ", and") + " the memory of " + unmapped +
                  " could not be read (shown as 00h)";
    SetStatus(status);
}
