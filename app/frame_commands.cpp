// The frame's EEPROM commands, the EEPROM image files and the register dump.
#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <wx/ffile.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>

#include "app/dispatch.h"
#include "app/eeprom_file.h"
#include "app/file_dialog.h"
#include "app/frame.h"
#include "pagekit/page_protocol.h"
#include "app/register_dump.h"
#include "eeprom/eeprom.h"
#include "hw/cfgaccess.h"
#include "hw/debug.h"
#include "hw/devices.h"
#include "hw/flags.h"
#include "platform/win32.h"

namespace {

bool IsHsSwitch(uint16_t deviceId) {
    return deviceId == 0x3A43 || deviceId == 0x3A42 || deviceId == 0x3A44 || deviceId == 0x3A46;
}

// Writes the text to the file; a file that cannot be opened, written or closed is reported
// by the toolkit's error log.
void WriteTextFile(const wxString& path, const std::string& text) {
    wxFFile file(path, "w");
    if (!file.IsOpened()) return;
    file.Write(text.data(), text.size());
    file.Close();
}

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

// The bytes "Program" does not write although the image changed them: those beyond the reach
// of the chip's EEPROM controller, or, on a serial flash, those beyond the content that the
// image's count word announces (the write is sized by the count, and the program never
// raises the count on its own).
struct UnwrittenBytes {
    enum class Why { Reach, Count };
    Why why = Why::Reach;
    uint32_t limit = 0;  // the write reaches bytes 0 to limit - 1
    uint32_t end = 0;    // the image's bytes from limit to end - 1 are compared
    uint16_t count = 0;  // the count word, for Why::Count
    // The first and the last changed byte beyond the limit.
    bool any = false;
    uint32_t first = 0, last = 0;
};

// Where "Program" stops writing the image: at the reach of the type code's protocol, or where
// the count word says the content ends; and how much of the image lies beyond.
UnwrittenBytes WriteLimit(bool countSized, uint16_t ulType, uint32_t ulLength, const unsigned char* image) {
    UnwrittenBytes bytes;
    // The content's words, the last one whole when the length is odd.
    const uint32_t words = std::min<uint32_t>((ulLength + 1) & ~1u, 512);
    if (countSized) {
        // ulLength is the content the count word announces; any byte of the image beyond it
        // may have been changed (typed into a pair's box, loaded from a file).
        bytes.why = UnwrittenBytes::Why::Count;
        bytes.count = uint16_t(image[2] | image[3] << 8);
        bytes.limit = words;
        bytes.end = 512;
    } else {
        bytes.why = UnwrittenBytes::Why::Reach;
        bytes.limit = std::min(eeprom_reach(ulType), words);
        bytes.end = words;
    }
    return bytes;
}

// Finds the bytes beyond the limit that the image changed from the old image, leaving out
// those that a write which erased the whole part left as the image has them (0xFF).
void FindChanged(const unsigned char* image, const unsigned char* old, bool erased, UnwrittenBytes* bytes) {
    for (uint32_t a = bytes->limit; a < bytes->end; ++a) {
        if (image[a] == old[a] || (erased && image[a] == 0xFF)) continue;
        if (!bytes->any) bytes->first = a;
        bytes->any = true;
        bytes->last = a;
    }
}

wxString UnwrittenText(const UnwrittenBytes& bytes) {
    const unsigned last = unsigned(bytes.limit - 1);
    wxString why = bytes.why == UnwrittenBytes::Why::Count
                       ? wxString::Format("the count word %04Xh covers 00h-%02Xh only", unsigned(bytes.count), last)
                       : wxString::Format("the EEPROM controller reaches 00h-%02Xh only", last);
    return wxString::Format("Programming fail: %02Xh-%02Xh not written (%s); 00h-%02Xh programmed",
                            unsigned(bytes.first), unsigned(bytes.last), why, last);
}

// A serial flash that the engine would not erase on a guess of its address mode.
const char* const kFlashModeUnknownText =
    "Programming fail: the read at selection could not tell the flash's address mode; nothing erased or written";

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
    // After "Program" the pages show the collected image, typed edits included: it becomes
    // the reference only where "Program" wrote all of it (there, not here).
    if (!afterProgram) NoteEepromShown();
}

void TessalFrame::OnMenuReadEepromClick(wxCommandEvent&) {
    if (g_blNoEP || !DeviceSelected()) return;
    ShowEepromPages(false);
}

void TessalFrame::OnMenuClearEpromClick(wxCommandEvent&) {
    if (g_blNoEP || !DeviceSelected()) return;
    OutputDebugStringA("ClearEpromClick");
    std::memset(ep, 0xFF, sizeof ep);
    m_epSource = EepromImageSource::Cleared();
    ShowEepromPages(false);
    SetStatus("Done");
}

void TessalFrame::OnMenuLoadDefaultContentClick(wxCommandEvent&) {
    if (g_blNoEP || !DeviceSelected()) return;
    const DeviceRecord& record = Selected();
    std::memset(ep, 0, sizeof ep);
    const EepromFamily* family = EepromFamilyOf(record.usDeviceId);
    if (family && EepromConditionHolds(family->refresh, record, g_blSu6xEP)) {
        for (int number : {family->page1, family->page2}) {
            const PageBinding* binding = number ? PageRow(number).binding : nullptr;
            wxPanel* page = Page(number);
            if (page && binding && binding->loadDefaultEEPROM)
                binding->loadDefaultEEPROM(page, record.usVendorId, DefaultContentDeviceId(record.usDeviceId), ep);
        }
        NoteEepromShown();
    }
    m_epSource = EepromImageSource::DefaultsOf(record, ep);
    SetStatus("Done");
}

CollectResult TessalFrame::CollectEepromPages(int page1, int page2, DeviceRecord& record) {
    // Both pages are collected into a copy, which becomes the image only when every field of
    // both gave a value: a refusal leaves `ep` exactly as it was.
    unsigned char image[sizeof ep];
    std::memcpy(image, ep, sizeof ep);
    for (int number : {page1, page2}) {
        const PageBinding* binding = number ? PageRow(number).binding : nullptr;
        wxPanel* page = Page(number);
        if (!page || !binding || !binding->collectEEPROM) continue;
        CollectResult result = binding->collectEEPROM(page, record, image);
        if (result) continue;
        // The page has focused the field that holds no number: bring its tab to the front
        // and keep the focus there.
        wxWindow* field = wxWindow::FindFocus();
        int at = m_pNotebook->FindPage(page);
        if (at != wxNOT_FOUND && at != m_pNotebook->GetSelection()) m_pNotebook->ChangeSelection(size_t(at));
        if (field && (field == page || page->IsDescendant(field))) field->SetFocus();
        return result;
    }
    std::memcpy(ep, image, sizeof ep);
    return CollectResult::Collected();
}

wxString TessalFrame::ProgramRefusedText(const CollectResult& result) {
    switch (result.fault) {
    case CollectResult::Fault::NotHexadecimal:
        return "Programming fail: \"" + result.field + "\" holds no hexadecimal number";
    case CollectResult::Fault::NoChoice:
        return "Programming fail: \"" + result.field + "\" has no choice selected";
    case CollectResult::Fault::None:
        break;
    }
    return "Programming fail";
}

void TessalFrame::OnMenuProgramEepromClick(wxCommandEvent&) {
    if (g_blNoEP || !DeviceSelected()) return;
    DeviceRecord& record = Selected();
    uint32_t ulLength = record.usEepromLength;
    uint16_t ulType = 0;
    bool countSized = false;  // the image's count word sizes the write
    if (const EepromFamily* family = EepromFamilyOf(record.usDeviceId)) {
        if (EepromConditionHolds(family->program, record, g_blSu6xEP)) {
            if (CollectResult collected = CollectEepromPages(family->page1, family->page2, record); !collected) {
                SetStatus(ProgramRefusedText(collected));
                return;
            }
            if (family->lengthFromImage) {
                uint16_t length = SerialFlashContentLength(ep);
                record.usEepromLength = length;
                ulLength = length;
                countSized = true;
                DebugLine("ep[2]=%x, ep[3]=%x, ulLength=%lx", unsigned(ep[2]), unsigned(ep[3]),
                      static_cast<unsigned long>(ulLength));
            }
        }
        ulType = ProgramTypeOf(*family, record, g_blSu6xEP);
    }
    SetStatus("Programming EEPROM...");
    DebugLine("Corvane: before call eeprom_write, ulLength=%lx", static_cast<unsigned long>(ulLength));
    // While the chip's contents are unknown, every word counts as changed: each is written
    // and verified, and only then does the old image mirror the chip again. They are unknown
    // after a failed read, and on a function whose EEPROM was not the last one read (ep_old
    // then holds another chip's words, or none).
    unsigned char unknownOld[sizeof ep_old];
    unsigned char* old = ep_old;
    if (m_ulEpOldOwner != FunctionKey(record)) {
        eeprom_old_unknown(ep, unknownOld);
        old = unknownOld;
    }
    // Words beyond what the chip's controller can address, or beyond the content a serial
    // flash's count word announces, are never written, there or anywhere else: the words
    // below are programmed, and when the image changed any byte beyond, "Program" fails and
    // says which bytes were not written and why.
    UnwrittenBytes unwritten = WriteLimit(countSized, ulType, ulLength, ep);
    // What the image is compared with beyond the limit, as it stands before the write. Beyond
    // the reach, the chip holds what the old image says when it mirrors the chip, and nothing
    // known otherwise. Beyond the count the bytes are no content of the chip's, read or
    // written; a byte there that differs from what the pages were last filled with is one the
    // user typed (a pair beyond the count), and that edit is what must not pass for written.
    unsigned char unchanged[sizeof ep_old];
    std::memcpy(unchanged, unwritten.why == UnwrittenBytes::Why::Count ? m_epShown : old, sizeof unchanged);
    const uint32_t writeLength = std::min(ulLength, eeprom_reach(ulType));
    int result = eeprom_write(m_ulMmcfg, record.ulBus, record.ulDevice, record.ulFunction, ulType, ep, old, writeLength);
    const EepromWriteReport report = eeprom_last_write();
    if (result > 0) {
        // A write that erased the whole part left 0xFF beyond its limit.
        FindChanged(ep, unchanged, report.erased, &unwritten);
        if (!unwritten.any && unwritten.why == UnwrittenBytes::Why::Count) {
            // Nothing typed beyond the count is lost: the pages show there what the flash now
            // holds as far as the program knows it (blank after the erase, else what the last
            // read showed), not bytes of a file or of the defaults that the count left out.
            for (uint32_t a = unwritten.limit; a < sizeof ep; ++a)
                ep[a] = ep_old[a] = report.erased ? 0xFF : ep_old[a];
        }
        if (!unwritten.any) {
            m_epSource = EepromImageSource::ProgrammedInto(record);
            NoteEepromShown();
        }
        if (old == unknownOld) std::memcpy(ep_old, ep, std::min(sizeof ep_old, 2 * size_t(result)));
        m_ulEpOldOwner = FunctionKey(record);
    } else {
        // A write that failed may have written some words, or erased a serial flash, before it
        // stopped: until a read or a "Program" succeeds, the chip's contents are unknown.
        m_ulEpOldOwner = kNoEpOldOwner;
    }
    if (result > 0 && unwritten.any) {
        DebugLine("eeprom_write, bytes %x to %x changed beyond the %x bytes %s: not written", unsigned(unwritten.first),
                  unsigned(unwritten.last), unsigned(unwritten.limit),
                  unwritten.why == UnwrittenBytes::Why::Count ? "the count word announces" : "the controller reaches");
        SetStatus(UnwrittenText(unwritten));
    } else if (result == 0 && report.flashModeUnknown) {
        SetStatus(kFlashModeUnknownText);
    } else {
        SetStatus(result ? "Programming OK" : "Programming fail");
    }
    if (record.usDeviceId == 0x3A44 || record.usDeviceId == 0x3A43) g_blAll = true;
    ShowEepromPages(true);
}

void TessalFrame::OnMenuSaveEepromFileClick(wxCommandEvent&) {
    if (!DeviceSelected()) return;
    std::optional<wxString> path = AskFilePath(this, FileDialogKind::Save, "Save EEPROM to a file");
    if (!path) return;
    DeviceRecord& record = Selected();
    if (IsHsSwitch(record.usDeviceId)) record.usEepromLength = SerialFlashContentLength(ep);
    DebugLine("in save eeprom file(), size=%x", unsigned(record.usEepromLength));
    WriteTextFile(*path, FormatEepromFile(record.szName, ep, record.usEepromLength));
}

bool TessalFrame::LoadEepromImageFile(const wxString& path) {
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
    EepromFileParse parsed = ParseEepromFile(file.text, ep);
    if (!parsed.loaded) {
        if (parsed.line == 0) return refuse(wxString::FromUTF8(parsed.fault), path);
        return refuse(wxString::Format("line %u: ", parsed.line) + wxString::FromUTF8(parsed.fault),
                      wxString::Format("%s, line %u", path, parsed.line));
    }
    m_epSource = EepromImageSource::LoadedFrom(path, parsed.stored);
    if (DeviceSelected()) ShowEepromPages(false);
    SetStatus(wxString::Format("Loaded %u bytes (00h-%02Xh) from %s", parsed.stored, parsed.stored - 1, path));
    return true;
}

void TessalFrame::OnMenuLoadEepromFileClick(wxCommandEvent&) {
    if (g_blNoEP) return;
    std::optional<wxString> path = AskFilePath(this, FileDialogKind::Open, "Load EEPROM file");
    if (path) {
        LoadEepromImageFile(*path);
        return;
    }
    // A cancelled dialog still shows the image again.
    if (DeviceSelected()) ShowEepromPages(false);
}

void TessalFrame::OnMenuSaveRegistersClick(wxCommandEvent&) {
    std::optional<wxString> path = AskFilePath(this, FileDialogKind::Save, "Save registers to a file");
    if (!path) return;
    wxFFile file(*path, "w");
    std::string out = RegisterDumpHeader();
    // The command's work buffer: a read that fails leaves what it held.
    std::vector<unsigned char> work(4096, 0);
    for (int i = 0; i < m_nNumberOfDevice; ++i) {
        const DeviceRecord& record = g_arrDevices[size_t(i)];
        unsigned size = record.usCfgSize > 4096 ? 4096 : record.usCfgSize & ~3u;
        for (unsigned offset = 0; offset < size; offset += 4)
            cfg_read(m_ulMmcfg, record.ulBus, record.ulDevice, record.ulFunction, offset, 4, work.data() + offset);
        out += RegisterDumpFunction(record.szName, work.data(), size);
        uint32_t bar0 = uint32_t(work[0x10]) | uint32_t(work[0x11]) << 8 | uint32_t(work[0x12]) << 16 |
                        uint32_t(work[0x13]) << 24;
        uint32_t base = 0;
        if (!RegisterDumpMemoryBase(bar0, &base)) continue;
        physmem_read(base, 256, work.data());
        out += RegisterDumpMemory(base, work.data());
    }
    if (!file.IsOpened()) return;
    file.Write(out.data(), out.size());
    file.Close();
}
