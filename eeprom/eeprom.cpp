// eeprom_read and eeprom_write: the dispatch by type code, the busy indicator, and the
// command-register protocols. The serial flashes are in serial_flash.cpp.
#include "eeprom/eeprom.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>

#include "eeprom/engine.h"
#include "hw/cfgaccess.h"
#include "hw/debug.h"
#include "hw/flags.h"
#include "platform/win32.h"

namespace eeprom_engine {

EepromWriteReport g_lastWrite;
ReadReport g_lastRead;

namespace {
EepromBusyIndicator* g_pBusy = nullptr;
bool g_blBusyShown = false;
}  // namespace

void BusyShow() {
    if (g_pBusy) g_pBusy->Show();
    g_blBusyShown = true;
}

void BusyEnd() {
    if (!g_blBusyShown) return;
    g_blBusyShown = false;
    if (g_pBusy) g_pBusy->End();
}

int StopAt(uint32_t address, EepromWriteStop why) {
    g_lastWrite.stop = why;
    g_lastWrite.at = address;
    return 0;
}

int Stop(EepromWriteStop why) {
    g_lastWrite.stop = why;
    return 0;
}

void RestartWrite() {
    EepromWriteReport fresh;
    fresh.erased = g_lastWrite.erased;
    fresh.count = g_lastWrite.count;
    std::copy(std::begin(g_lastWrite.sent), std::end(g_lastWrite.sent), fresh.sent);
    g_lastWrite = fresh;
}

bool Read32(uint64_t base, uint32_t bus, uint32_t device, uint32_t function, uint32_t offset, uint32_t* value) {
    uint32_t read = 0;
    if (cfg_read(base, bus, device, function, offset, 4, &read) != 4) {
        DebugLine("eeprom: cfg_read failed, bus=%x, dev=%x, func=%x, offset=%x", unsigned(bus), unsigned(device),
              unsigned(function), unsigned(offset));
        return false;
    }
    *value = read;
    return true;
}

bool ReadWanted(const WordReader& read, unsigned char* image, bool* known, const bool* want, uint32_t end) {
    for (uint32_t a = 0; a < std::min(end, kEepromImageSize); a += 2) {
        if (!want[a] && !want[a + 1]) continue;
        uint16_t word;
        if (!read(a, &word)) return false;
        PutWord(image, a, word);
        known[a] = known[a + 1] = true;
    }
    return true;
}

bool Write32(uint64_t base, uint32_t bus, uint32_t device, uint32_t function, uint32_t offset, uint32_t value) {
    if (cfg_write(base, bus, device, function, offset, 4, &value) != 4) {
        DebugLine("eeprom: cfg_write failed, bus=%x, dev=%x, func=%x, offset=%x", unsigned(bus), unsigned(device),
              unsigned(function), unsigned(offset));
        return false;
    }
    return true;
}

}  // namespace eeprom_engine

using namespace eeprom_engine;

void SetEepromBusyIndicator(EepromBusyIndicator* indicator) { eeprom_engine::g_pBusy = indicator; }

namespace {

// The selected function and the memory-mapped base every access goes through.
struct Target {
    uint64_t base;
    uint32_t bus, device, function;
};

// Byte addresses a call walks: 0, 2, 4, ... below ulLength, never past the image.
uint32_t RangeEnd(uint32_t ulLength) { return std::min(ulLength, kEepromImageSize); }
uint32_t WordsIn(uint32_t end) { return (end + 1) / 2; }

unsigned long UL(uint32_t value) { return static_cast<unsigned long>(value); }

// A protocol's write of one word (its transaction and the wait for its end); false when the
// transaction did not end or a register could not be reached.
using WordWriter = std::function<bool(uint32_t address, uint16_t word)>;

// Reads the words below `end` one by one; stops at the first that cannot be read (0), and
// tells in g_lastRead how far it got.
uint32_t ReadWords(const WordReader& read, unsigned char* image, uint32_t end) {
    uint32_t count = 0;
    for (uint32_t a = 0; a < end; a += 2) {
        uint16_t word;
        if (!read(a, &word)) return 0;
        PutWord(image, a, word);
        g_lastRead.delivered = a + 2;
        ++count;
    }
    return count;
}

// Every written word is read back through the protocol's own read: a controller can end a
// write without the word having taken, and that must not pass as programmed. A word that reads
// back otherwise is noted (the first one) and the write goes on: the read-back of "Program"
// tells what the chip holds, and a check read can go wrong as any read can. False when the
// read itself did not end.
bool Checked(const WordReader& read, uint32_t address, uint16_t written) {
    uint16_t word;
    if (!read(address, &word)) return StopAt(address, EepromWriteStop::Word) != 0;
    if (word == written) {
        MarkWritten(address);
        return true;
    }
    DebugLine("eeprom_write, i=%d, w data=%x, read back %x: the word did not take", int(address), unsigned(written),
          unsigned(word));
    if (g_lastWrite.stop == EepromWriteStop::None) {
        StopAt(address, EepromWriteStop::Verify);
        g_lastWrite.wanted = written;
        g_lastWrite.read = word;
    }
    return true;
}

// Writes each word below `end` that differs from the old image or is not known there, and
// reads it back; stops at the first word whose transaction does not end. True when every
// word was written and read back as written.
bool WriteChanged(const WordWriter& write, const WordReader& read, const unsigned char* pNew,
                  const unsigned char* pOld, const bool* known, uint32_t end) {
    for (uint32_t a = 0; a < end; a += 2) {
        uint16_t word = GetWord(pNew, a);
        if (!WordChanged(pNew, pOld, known, a)) continue;
        MarkSent(a);
        if (!write(a, word)) return StopAt(a, EepromWriteStop::Word) != 0;
        if (!Checked(read, a, word)) return false;
    }
    return g_lastWrite.stop == EepromWriteStop::None;
}

// ---- Type codes 0x6A61 and 0x4E73: command register R, the read split between function 0
// and the selected function.

bool SplitReadWord(const Target& t, uint32_t reg, uint32_t a, uint16_t* word) {
    uint32_t command = ((a & 0xFF) << 8) | 0x40;
    if (!Write32(t.base, t.bus, 0, 0, reg, command)) return false;
    if (!Write32(t.base, t.bus, t.device, t.function, reg, command | 1)) return false;
    // The controller answers at function 0; three reads in a row, the last one counts.
    const uint32_t limit = 500000;
    uint32_t value = 0;
    bool done = false, failed = false;
    for (uint32_t tries = 1; tries <= limit && !failed; ++tries) {
        value = 0;
        for (int k = 0; k < 3 && !failed; ++k) failed = !Read32(t.base, t.bus, 0, 0, reg, &value);
        if (failed || tries == limit) break;
        if (!(value & 1)) done = true;
        if (done) break;
    }
    DebugLine("i=%d, r data=%lx", int(a), UL(value));
    *word = uint16_t(value >> 16);
    return done;
}

bool SplitWriteWord(const Target& t, uint32_t reg, uint32_t a, uint16_t word) {
    uint32_t command = (uint32_t(word) << 16) | ((a & 0xFF) << 8) | 0x62;
    if (!Write32(t.base, t.bus, t.device, t.function, reg, command)) return false;
    if (!Write32(t.base, t.bus, t.device, t.function, reg, command | 1)) return false;
    Sleep(1);
    DebugLine("i=%d, w data=%lx %lx", int(a), UL(word), UL(command | 1));
    const uint32_t limit = 300000;
    uint32_t value = 0, reads = 0;
    bool done = false, failed = false;
    for (uint32_t tries = 1; tries <= limit; ++tries) {
        value = 0;
        if (!Read32(t.base, t.bus, t.device, t.function, reg, &value)) {
            failed = true;
            break;
        }
        ++reads;
        Sleep(1);
        if (tries == limit) break;
        if (!(value & 1)) {
            done = true;
            break;
        }
    }
    DebugLine("read back =%lx, ulTry=%ld", UL(value), long(reads));
    return done && !failed;
}

// ---- Command registers polled back-to-back (register 0x70, register 0xC8): one transaction
// is the command, the command with the start bit, and a poll of the start bit.

bool PolledTransaction(const Target& t, uint32_t reg, uint32_t command, uint32_t* value) {
    if (!Write32(t.base, t.bus, t.device, t.function, reg, command)) return false;
    if (!Write32(t.base, t.bus, t.device, t.function, reg, command | 1)) return false;
    const uint32_t limit = 300000;
    for (uint32_t tries = 1; tries <= limit; ++tries) {
        *value = 0;
        if (!Read32(t.base, t.bus, t.device, t.function, reg, value)) return false;
        if (tries == limit) return false;
        if (!(*value & 1)) return true;
    }
    return false;
}

WordReader PolledReader(const Target& t, uint32_t reg, uint32_t readCode) {
    return [&t, reg, readCode](uint32_t a, uint16_t* word) {
        uint32_t value;
        if (!PolledTransaction(t, reg, ((a & 0xFF) << 8) | readCode, &value)) return false;
        *word = uint16_t(value >> 16);
        return true;
    };
}

// ---- The UARTs: register 0xDC, no poll; a fixed wait and one read.

bool UartTransaction(const Target& t, uint32_t command, DWORD waitMs, uint32_t* value) {
    if (!Write32(t.base, t.bus, t.device, t.function, 0xDC, command)) return false;
    if (!Write32(t.base, t.bus, t.device, t.function, 0xDC, command | 1)) return false;
    Sleep(waitMs);
    if (!Read32(t.base, t.bus, t.device, t.function, 0xDC, value)) return false;
    return !(*value & 1);
}

WordReader UartReader(const Target& t) {
    return [&t](uint32_t a, uint16_t* word) {
        uint32_t value;
        if (!UartTransaction(t, ((a & 0xFE) | 1) << 4, 500, &value)) return false;
        *word = uint16_t(value >> 16);
        return true;
    };
}

// ---- Type codes 0x4E81 and 0x8606: address/data register and control register at function 0.

struct AddressData {
    uint32_t dr, cr;
};

bool AddressDataReadWord(const Target& t, const AddressData& r, uint32_t a, uint16_t* word) {
    if (!Write32(t.base, t.bus, 0, 0, r.dr, a)) return false;
    if (!Write32(t.base, t.bus, 0, 0, r.cr, 0x27)) return false;
    const uint32_t limit = 300;
    bool done = false;
    for (uint32_t tries = 1; tries <= limit; ++tries) {
        Sleep(1);
        uint32_t value;
        if (!Read32(t.base, t.bus, 0, 0, r.cr, &value)) return false;
        if (tries == limit) break;
        if (!(value & 1)) {
            done = true;
            break;
        }
    }
    if (!done) return false;
    uint32_t data;
    if (!Read32(t.base, t.bus, 0, 0, r.dr, &data)) return false;
    *word = uint16_t(data >> 16);
    return true;
}

// Writes a control code and waits (limit tries of waitMs) until the busy bits 9:8 are clear.
// Reaching the limit does not fail the write; a register that cannot be read does.
bool AddressDataSettle(const Target& t, const AddressData& r, uint32_t code, uint32_t limit, DWORD waitMs) {
    if (!Write32(t.base, t.bus, 0, 0, r.cr, code)) return false;
    for (uint32_t tries = 1; tries <= limit; ++tries) {
        Sleep(waitMs);
        uint32_t value;
        if (!Read32(t.base, t.bus, 0, 0, r.cr, &value)) return false;
        if (tries == limit || !(value & 0x300)) break;
    }
    return true;
}

bool AddressDataWriteWord(const Target& t, const AddressData& r, uint32_t a, uint16_t word) {
    if (!AddressDataSettle(t, r, 0x6D, 500, 1)) return false;
    if (!Write32(t.base, t.bus, 0, 0, r.dr, (uint32_t(word) << 16) | a)) return false;
    if (!AddressDataSettle(t, r, 0x65, 800, 2)) return false;
    // Status reads until the EEPROM is no longer busy (bit 8); a status read counts only
    // when the controller finished it (bit 0 clear).
    const uint32_t limit = 300;
    for (uint32_t tries = 1; tries <= limit; ++tries) {
        if (!Write32(t.base, t.bus, 0, 0, r.cr, 0x6B)) return false;
        Sleep(5);
        uint32_t value;
        if (!Read32(t.base, t.bus, 0, 0, r.cr, &value)) return false;
        if (tries == limit) break;
        if (!(value & 0x101)) return true;
    }
    return false;
}

enum class Protocol { None, Split, Reg70, RegC8, Uart, AddressData, SerialFlash };

struct Dispatch {
    Protocol protocol = Protocol::None;
    uint32_t reg = 0;   // command register; control register of the serial flashes
    uint32_t reg2 = 0;  // address/data register; data register of the serial flashes
    bool deviceZeroOnly = false;
};

Dispatch Choose(uint16_t ulType, bool forWrite) {
    switch (ulType) {
    case 0x6A61: return {Protocol::Split, 0xDC, 0, true};
    case 0x4E73: return {Protocol::Split, 0xBC, 0, true};
    case 0x9C47:
    case 0x8E83:
    case 0x8E86: return {Protocol::Reg70, 0x70};
    case 0x8E84: return forWrite ? Dispatch{} : Dispatch{Protocol::Reg70, 0x70};
    case 0x5C23: return {Protocol::RegC8, 0xC8};
    case 0x0E61:
    case 0x0E62:
    case 0x0E64:
    case 0x0E68: return {Protocol::Uart, 0xDC};
    case 0x4E81: return {Protocol::AddressData, 0xA0, 0xA4, true};
    case 0x8606: return {Protocol::AddressData, 0xE4, 0xE8, true};
    case 0x4E95: return {Protocol::SerialFlash, 0x87C, 0x880};
    case 0x3A42: return {Protocol::SerialFlash, 0x308, 0x30C};
    default: return {};
    }
}

// The command registers carry eight bits of the byte address: the words from byte 0x100 on
// cannot be reached through them (one written there would land on the word 0x100 lower).
constexpr uint32_t kEightBitReach = 0x100;

uint32_t ReachOf(Protocol protocol) {
    switch (protocol) {
    case Protocol::Split:
    case Protocol::Reg70:
    case Protocol::RegC8:
    case Protocol::Uart: return kEightBitReach;
    default: return kEepromImageSize;
    }
}

// The protocol's read and write of one word (the command-register protocols and the
// address/data registers). The functions refer to `t`, which must outlive them.
WordReader ReaderFor(const Target& t, const Dispatch& d) {
    switch (d.protocol) {
    case Protocol::Split: return [&t, reg = d.reg](uint32_t a, uint16_t* w) { return SplitReadWord(t, reg, a, w); };
    case Protocol::Reg70: return PolledReader(t, 0x70, 0x00);
    case Protocol::RegC8: return PolledReader(t, 0xC8, 0x40);
    case Protocol::Uart: return UartReader(t);
    case Protocol::AddressData:
        return [&t, r = AddressData{d.reg2, d.reg}](uint32_t a, uint16_t* w) { return AddressDataReadWord(t, r, a, w); };
    default: return [](uint32_t, uint16_t*) { return false; };
    }
}

// Polled command registers: one polled transaction per word.
WordWriter PolledWriter(const Target& t, uint32_t reg, uint32_t writeCode) {
    return [&t, reg, writeCode](uint32_t a, uint16_t word) {
        uint32_t value;
        return PolledTransaction(t, reg, (uint32_t(word) << 16) | ((a & 0xFF) << 8) | writeCode, &value);
    };
}

WordWriter WriterFor(const Target& t, const Dispatch& d) {
    switch (d.protocol) {
    case Protocol::Split: return [&t, reg = d.reg](uint32_t a, uint16_t w) { return SplitWriteWord(t, reg, a, w); };
    case Protocol::Reg70: return PolledWriter(t, 0x70, 0x02);
    case Protocol::RegC8: return PolledWriter(t, 0xC8, 0x42);
    case Protocol::Uart:
        return [&t](uint32_t a, uint16_t word) {
            uint32_t value;
            return UartTransaction(t, (uint32_t(word) << 16) | ((a & 0xFF) << 4) | 0x08, 2000, &value);
        };
    case Protocol::AddressData:
        return [&t, r = AddressData{d.reg2, d.reg}](uint32_t a, uint16_t w) { return AddressDataWriteWord(t, r, a, w); };
    default: return [](uint32_t, uint16_t) { return false; };
    }
}

// The refusals, in their order, for a chosen protocol: device number, the UART switch, no
// protocol. None when the call may go on.
EepromWriteStop Refusal(const Dispatch& d, uint32_t device) {
    if (d.deviceZeroOnly && device != 0) return EepromWriteStop::NotDeviceZero;
    if (d.protocol == Protocol::Uart && !g_blSu6xEP) return EepromWriteStop::UartSwitchOff;
    if (d.protocol == Protocol::None) return EepromWriteStop::NoProtocol;
    return EepromWriteStop::None;
}
bool Admitted(const Dispatch& d, uint32_t device) { return Refusal(d, device) == EepromWriteStop::None; }

uint32_t ReadDispatched(const Target& t, uint16_t ulType, unsigned char* image, uint32_t ulLength) {
    Dispatch d = Choose(ulType, false);
    if (!Admitted(d, t.device)) return 0;
    if (d.protocol == Protocol::SerialFlash) return serial_eeprom_read(t.base, t.bus, d.reg, d.reg2, image, ulLength);
    uint32_t end = RangeEnd(ulLength);
    if (end == 0) return 0;
    // A read leaves the words beyond the controller's reach blank rather than showing the
    // word 0x100 lower.
    const uint32_t reachable = std::min(end, ReachOf(d.protocol));
    uint32_t count = ReadWords(ReaderFor(t, d), image, reachable);
    if (count == 0) return 0;
    if (end > reachable) {
        DebugLine("eeprom_read, bytes %x to %x cannot be addressed through register 0x%x, shown as ffff",
                  unsigned(reachable), unsigned(end - 1), unsigned(d.reg));
        for (uint32_t a = reachable; a < end; a += 2) PutWord(image, a, 0xFFFF);
    }
    return count;
}

// A UART EEPROM with content carries this signature in word 0.
constexpr uint16_t kUartSignature = 0xA868;

int WriteDispatched(const Target& t, uint16_t ulType, unsigned char* pNew, const unsigned char* pOld,
                    const bool* known, const bool* shown, uint32_t ulLength) {
    Dispatch d = Choose(ulType, true);
    if (EepromWriteStop refusal = Refusal(d, t.device); refusal != EepromWriteStop::None) return Stop(refusal);
    if (d.protocol == Protocol::SerialFlash)
        return serial_eeprom_write(t.base, t.bus, d.reg, d.reg2, pNew, pOld, known, shown);
    uint32_t end = RangeEnd(ulLength);
    if (end == 0) return Stop(EepromWriteStop::NoLength);
    if (d.protocol == Protocol::Uart && GetWord(pNew, 2) != 0xFFFF) PutWord(pNew, 0, kUartSignature);
    // A changed word that the controller cannot address fails the write before anything is
    // written.
    const uint32_t reach = ReachOf(d.protocol);
    for (uint32_t a = reach; a < end; a += 2) {
        if (WordChanged(pNew, pOld, known, a)) {
            DebugLine("eeprom_write, word at %x changed but cannot be addressed through register 0x%x, nothing written",
                      unsigned(a), unsigned(d.reg));
            return Stop(EepromWriteStop::BeyondReach);
        }
    }
    const bool done = WriteChanged(WriterFor(t, d), ReaderFor(t, d), pNew, pOld, known, std::min(end, reach));
    return done ? int(WordsIn(end)) : 0;
}

// The record: what a read of the EEPROM of g_ulRecordFunction delivered (ep_old, the image as
// last read), and which of its bytes it delivered.
uint32_t g_ulRecordFunction = EepromRecord::kNoFunction;
alignas(4) unsigned char ep_old[kEepromImageSize] = {};
bool g_abRecordKnown[kEepromImageSize] = {};

void Record(uint32_t key, const unsigned char* image, const bool* known) {
    g_ulRecordFunction = key;
    std::memcpy(ep_old, image, kEepromImageSize);
    std::copy(known, known + kEepromImageSize, g_abRecordKnown);
}

// Reads the words of `want` below `end` (the controller's reach) with the protocol's read;
// for a serial flash in the mode settled for its bus. False when a read failed or the flash's
// mode is not settled.
bool ReadWantedOf(const Target& t, const Dispatch& d, unsigned char* image, bool* known, const bool* want,
                  uint32_t end) {
    if (d.protocol == Protocol::SerialFlash)
        return serial_eeprom_read_words(t.base, t.bus, d.reg, d.reg2, image, known, want, end);
    return ReadWanted(ReaderFor(t, d), image, known, want, end);
}

}  // namespace

uint32_t eeprom_read(uint64_t base, uint32_t bus, uint32_t device, uint32_t function, uint16_t ulType,
                     unsigned char* image, uint32_t ulLength) {
    DebugLine("eeprom_read, ulType=%x, g_blNoEP=%x", unsigned(ulType), unsigned(g_blNoEP));
    g_lastRead = {};
    if (g_blNoEP) return 0;
    BusyShow();
    uint32_t result = image ? ReadDispatched({base, bus, device, function}, ulType, image, ulLength) : 0;
    BusyEnd();
    return result;
}

namespace {

int WriteCall(const Target& t, uint16_t ulType, unsigned char* pNew, const unsigned char* pOld, const bool* known,
              const bool* shown, uint32_t ulLength) {
    g_lastWrite = {};
    if (g_blNoEP) return 0;
    BusyShow();
    int result = pNew && pOld ? WriteDispatched(t, ulType, pNew, pOld, known, shown, ulLength) : 0;
    BusyEnd();
    return result;
}

}  // namespace

int eeprom_write(uint64_t base, uint32_t bus, uint32_t device, uint32_t function, uint16_t ulType,
                 unsigned char* pNew, const unsigned char* pOld, uint32_t ulLength) {
    return WriteCall({base, bus, device, function}, ulType, pNew, pOld, nullptr, nullptr, ulLength);
}

EepromWriteReport eeprom_last_write() { return g_lastWrite; }

bool eeprom_refusal(EepromWriteStop stop) {
    switch (stop) {
    case EepromWriteStop::NoProtocol:
    case EepromWriteStop::NotDeviceZero:
    case EepromWriteStop::UartSwitchOff:
    case EepromWriteStop::NoLength:
    case EepromWriteStop::BeyondReach:
    case EepromWriteStop::FlashBusy:
    case EepromWriteStop::FlashModeUnknown:
    case EepromWriteStop::CountRefused:
    case EepromWriteStop::NotReadBefore: return true;
    default: return false;
    }
}

bool eeprom_read_possible(uint16_t ulType, uint32_t device) {
    return !g_blNoEP && Admitted(Choose(ulType, false), device);
}

EepromWriteStop eeprom_read_refusal(uint16_t ulType, uint32_t device) { return Refusal(Choose(ulType, false), device); }

bool eeprom_serial_flash(uint16_t ulType) { return Choose(ulType, false).protocol == Protocol::SerialFlash; }

uint32_t eeprom_reach(uint16_t ulType) { return ReachOf(Choose(ulType, false).protocol); }

uint32_t eeprom_function_key(uint32_t bus, uint32_t device, uint32_t function) {
    return (bus & 0xFF) << 16 | (device & 0x1F) << 8 | (function & 7);
}

EepromRecord eeprom_record() {
    EepromRecord record;
    record.function = g_ulRecordFunction;
    record.bytes = ep_old;
    record.known = g_abRecordKnown;
    return record;
}

void eeprom_forget() {
    g_ulRecordFunction = EepromRecord::kNoFunction;
    std::fill(std::begin(g_abRecordKnown), std::end(g_abRecordKnown), false);
    std::fill(std::begin(ep_old), std::end(ep_old), 0xFF);
    serial_eeprom_forget();
}

uint32_t eeprom_content_end(uint16_t ulType, const unsigned char* image, uint32_t ulLength, const bool* shown) {
    if (!image) return 0;
    if (!eeprom_serial_flash(ulType)) {
        uint32_t end = RangeEnd(ulLength);
        for (uint32_t a = end; shown && a < kEepromImageSize; ++a)
            if (shown[a]) end = a + 1;
        return end;
    }
    uint32_t end = std::min<uint32_t>(GetWord(image, 2) + 4u, kEepromImageSize);
    // The address/data pairs after the 4-byte header: a pair the pages show beyond the count
    // that is not blank is kept whole.
    const uint32_t pair = g_blNewGen3 ? 8 : 6;
    for (uint32_t a = end; shown && a < kEepromImageSize; ++a) {
        if (!shown[a] || image[a] == 0xFF || a < 4) continue;
        end = std::max(end, std::min(4 + ((a - 4) / pair + 1) * pair, kEepromImageSize));
    }
    return end;
}

EepromReadOutcome eeprom_read_known(uint64_t base, uint32_t bus, uint32_t device, uint32_t function, uint16_t ulType,
                                    unsigned char* image, uint32_t ulLength, const bool* shown) {
    EepromReadOutcome outcome;
    outcome.words = eeprom_read(base, bus, device, function, ulType, image, ulLength);
    if (!image || ulLength == 0 || !eeprom_read_possible(ulType, device)) return outcome;
    outcome.tried = true;
    outcome.failed = outcome.words == 0;
    outcome.flashBusy = g_lastRead.flashBusy;
    const Dispatch d = Choose(ulType, false);
    const bool serial = d.protocol == Protocol::SerialFlash;
    // A serial flash read in a mode that is only a guess may have read anything.
    outcome.modeUnknown = !outcome.failed && serial && !serial_eeprom_mode_known(bus);
    const uint32_t delivered = outcome.failed ? 0 : std::min(g_lastRead.delivered, kEepromImageSize);
    // What the read did not deliver is shown blank, never as what the image held before
    // (another chip's words, or an earlier read's).
    std::fill(image + delivered, image + kEepromImageSize, 0xFF);
    bool known[kEepromImageSize] = {};
    if (!outcome.modeUnknown) std::fill(known, known + delivered, true);
    // The words beyond it that the pages show (a serial flash's beyond its count) are read
    // too, so that the pages show what the chip holds there.
    if (!outcome.failed && !outcome.modeUnknown && shown) {
        bool beyond[kEepromImageSize] = {};
        for (uint32_t a = delivered & ~1u; a < kEepromImageSize; ++a) beyond[a] = shown[a] && !known[a];
        if (std::find(std::begin(beyond), std::end(beyond), true) != std::end(beyond)) {
            const Target t{base, bus, device, function};
            BusyShow();
            // What it could not read stays blank and unknown: the caller says so.
            outcome.partial = !ReadWantedOf(t, d, image, known, beyond, ReachOf(d.protocol));
            BusyEnd();
            outcome.modeUnknown = serial && !serial_eeprom_mode_known(bus);
            if (outcome.modeUnknown) std::fill(std::begin(known), std::end(known), false);
            outcome.flashBusy = outcome.flashBusy || g_lastRead.flashBusy;
        }
    }
    Record(eeprom_function_key(bus, device, function), image, known);
    return outcome;
}

namespace {

// What is known of a chip's bytes: their values, and which of them a read delivered (the
// others are FFh and unknown).
struct ChipBytes {
    unsigned char bytes[kEepromImageSize];
    bool known[kEepromImageSize];
    ChipBytes() {
        std::fill(std::begin(bytes), std::end(bytes), 0xFF);
        std::fill(std::begin(known), std::end(known), false);
    }
};

bool AnySet(const bool* flags) { return std::find(flags, flags + kEepromImageSize, true) != flags + kEepromImageSize; }

// "Program", step by step: the refusals; the bytes the user never saw take what the chip
// holds; the words the write covers; a serial flash's read before its erase; the write; the
// read-back; the verdict byte by byte. Each step that ends the run says why in the outcome.
class ProgramRun {
public:
    ProgramRun(const Target& t, uint16_t ulType, unsigned char* pNew, uint32_t ulLength, const bool* shown,
               const uint8_t* chipBits)
        : m_t(t), m_type(ulType), m_new(pNew), m_length(ulLength), m_shown(shown), m_chipBits(chipBits),
          m_key(eeprom_function_key(t.bus, t.device, t.function)), m_d(Choose(ulType, false)),
          m_serial(m_d.protocol == Protocol::SerialFlash) {
        g_lastWrite = {};
        // The chip as known before: the record where it is this function's, else nothing.
        if (g_ulRecordFunction == m_key) {
            std::memcpy(m_before.bytes, ep_old, kEepromImageSize);
            std::copy(std::begin(g_abRecordKnown), std::end(g_abRecordKnown), m_before.known);
        }
        m_o.reach = ReachOf(m_d.protocol);
        m_o.length = RangeEnd(ulLength);
        m_o.serialFlash = m_serial;
    }

    EepromProgramOutcome Run() {
        if (!Admitted() || !TakeUnreadBytes() || !CoverWords() || !SerialReadBefore()) return m_o;
        Write();
        ReadBack();
        Judge();
        return m_o;
    }

private:
    // Each step answers whether the run goes on.

    // The engine's switch, the device number, the protocol, and a serial flash whose address
    // mode the read of it could not tell: nothing of it is known, so no word of the pages
    // counts for more than that.
    bool Admitted() {
        if (g_blNoEP || !m_new) return Refuse(EepromWriteStop::None);
        if (EepromWriteStop refusal = Refusal(Choose(m_type, true), m_t.device); refusal != EepromWriteStop::None)
            return Refuse(refusal);
        if (m_serial)
            if (const EepromWriteStop stop = serial_eeprom_mode_unread(m_t.base, m_t.bus, m_d.reg, m_d.reg2);
                stop != EepromWriteStop::None)
                return Stopped(stop);
        return true;
    }

    // The bits the pages show blank only because a read could not deliver them take what the
    // chip holds, read now where it is not known: the user never saw them, and the write must
    // not put FFh over them. When they cannot be read, nothing is written.
    bool TakeUnreadBytes() {
        if (!m_chipBits) return true;
        bool want[kEepromImageSize] = {};
        for (uint32_t a = 0; a < m_o.reach; ++a) want[a] = m_chipBits[a] && !m_before.known[a];
        bool read = false;
        if (AnySet(want))
            if (const EepromWriteStop stop = ReadBefore(want, &read); stop != EepromWriteStop::None)
                return Stopped(stop);
        bool missing = false;
        for (uint32_t a = 0; a < m_o.reach; ++a) {
            const uint8_t bits = m_chipBits[a];
            if (!bits) continue;
            if (m_before.known[a]) {
                m_new[a] = uint8_t((m_new[a] & ~bits) | (m_before.bytes[a] & bits));
                m_o.tookChip[a] = true;
            } else {
                m_o.notRead[a] = missing = true;
            }
        }
        return missing ? Refuse(EepromWriteStop::NotReadBefore) : true;
    }

    // The words the write covers: the content a serial flash's count word announces, the
    // reachable words of the length for the others (those beyond the reach are never
    // written); the outcome is about those and the bytes the pages show. A flash's count word
    // that announces no content the image holds is refused.
    bool CoverWords() {
        m_o.count = m_serial ? GetWord(m_new, 2) : 0;
        m_o.writeEnd = m_serial ? SerialContentEnd(m_o.count) : 2 * WordsIn(std::min(m_o.length, m_o.reach));
        for (uint32_t a = 0; a < kEepromImageSize; ++a) m_compared[a] = (m_shown && m_shown[a]) || a < m_o.writeEnd;
        if (!m_serial) return true;
        if (EepromWriteStop refusal = SerialCountRefusal(m_new); refusal != EepromWriteStop::None) {
            g_lastWrite.count = m_o.count;
            return Refuse(refusal);
        }
        return true;
    }

    // A serial flash is erased before it is written: what is not known of it is read first, in
    // its own address mode, so that a flash that holds the pages already is left as it is.
    bool SerialReadBefore() {
        if (!m_serial) return true;
        const auto [differs, unknown] = SerialCompare(m_new, m_before.bytes, m_before.known, m_shown);
        const bool readFirst = unknown && !differs;
        if (serial_eeprom_mode_known(m_t.bus) && !readFirst) return true;
        bool want[kEepromImageSize] = {};
        for (uint32_t a = 0; readFirst && a < kEepromImageSize; ++a) want[a] = m_compared[a] && !m_before.known[a];
        bool read = false;
        if (const EepromWriteStop stop = ReadBefore(want, &read); stop != EepromWriteStop::None) return Stopped(stop);
        m_o.preRead = readFirst && read;
        return true;
    }

    void Write() {
        const uint32_t length = m_serial ? m_length : std::min(m_length, m_o.reach);
        m_o.result = WriteCall(m_t, m_type, m_new, m_before.bytes, m_before.known, m_shown, length);
        m_o.write = g_lastWrite;
        m_o.refused = m_o.result == 0 && eeprom_refusal(m_o.write.stop);
        m_o.wroteAny = m_o.write.erased || AnySet(m_o.write.sent);
    }

    // What the chip holds after the write: what was known before when nothing reached it (a
    // refusal, or a flash that held the pages when it was read just now), else the read-back
    // of every compared byte the controller reaches, which the record keeps.
    void ReadBack() {
        if (m_o.refused || (m_o.preRead && !m_o.wroteAny)) {
            m_after = m_before;
        } else {
            g_lastRead = {};
            BusyShow();
            if (!m_serial || serial_eeprom_ready(m_t.base, m_t.bus, m_d.reg, m_d.reg2))
                ReadWantedOf(m_t, m_d, m_after.bytes, m_after.known, m_compared, m_o.reach);
            BusyEnd();
            m_o.readBackFlashBusy = g_lastRead.flashBusy;
            m_o.readBackModeUnknown = g_lastRead.modeUnsettled;
            DebugLine("eeprom_program, read back %x bytes",
                      unsigned(std::count(std::begin(m_after.known), std::end(m_after.known), true)));
            Remember(m_after);
        }
        std::memcpy(m_o.after, m_after.bytes, kEepromImageSize);
    }

    void Judge() {
        m_o.ok = !m_o.refused;
        for (uint32_t a = 0; a < kEepromImageSize; ++a) {
            m_o.found[a] = m_compared[a] ? FoundAt(a) : EepromFound::NotCompared;
            m_o.ok = m_o.ok && (m_o.found[a] == EepromFound::NotCompared || m_o.found[a] == EepromFound::Held ||
                                m_o.found[a] == EepromFound::BeyondReachAsRead);
        }
        // A word this "Program" sent is programmed when the read-back holds it as the pages
        // show it, each of its bytes that they show.
        for (uint32_t w = 0; w < kEepromImageSize; w += 2) {
            auto held = [&](uint32_t a) {
                return m_o.found[a] == EepromFound::Held || m_o.found[a] == EepromFound::NotCompared;
            };
            for (uint32_t a = w; a <= w + 1; ++a)
                m_o.programmed[a] = m_o.write.sent[w / 2] && held(w) && held(w + 1) && m_o.found[a] == EepromFound::Held;
        }
    }

    EepromFound FoundAt(uint32_t a) const {
        if (a >= m_o.reach) return m_new[a] == 0xFF ? EepromFound::BeyondReachAsRead : EepromFound::BeyondReach;
        if (!m_after.known[a]) return EepromFound::NotReadBack;
        if (m_after.bytes[a] == m_new[a]) return EepromFound::Held;
        // A byte that differs is told by the word it belongs to, as the chip holds words.
        const uint32_t w = a & ~1u;
        if (m_after.bytes[w] == 0xFF && m_after.bytes[w + 1] == 0xFF) return EepromFound::Blank;
        bool old = true;
        for (uint32_t b = w; b <= w + 1; ++b)
            old = old && m_before.known[b] && m_before.bytes[b] == m_after.bytes[b];
        return old ? EepromFound::OldContent : EepromFound::Other;
    }

    // Reads the words of `want` that are not known into what is known before, and keeps them
    // in the record; for a serial flash first makes sure it is ready and its address mode
    // known (even when `want` is empty). None when that went (*read: false when a word could
    // not be read), else why the write stops, and nothing known changed.
    EepromWriteStop ReadBefore(const bool* want, bool* read) {
        ChipBytes now = m_before;
        if (m_serial) {
            const EepromWriteStop stop = serial_eeprom_read_before(m_t.base, m_t.bus, m_d.reg, m_d.reg2, now.bytes,
                                                                   now.known, want, m_o.reach, read);
            if (stop != EepromWriteStop::None) return stop;
        } else {
            BusyShow();
            *read = ReadWanted(ReaderFor(m_t, m_d), now.bytes, now.known, want, m_o.reach);
            BusyEnd();
        }
        if (!AnySet(want)) return EepromWriteStop::None;
        m_before = now;
        Remember(m_before);
        return EepromWriteStop::None;
    }

    // The run ends before anything reached the chip; the chip is as known before. False, for
    // the step that stops.
    bool Refuse(EepromWriteStop why) {
        m_o.refused = true;
        g_lastWrite.stop = why;
        m_o.write = g_lastWrite;
        m_after = m_before;
        std::memcpy(m_o.after, m_before.bytes, kEepromImageSize);
        return false;
    }

    // A stop of ReadBefore: the flash's mode not known, or the flash busy (then nothing of it
    // can be known now). False.
    bool Stopped(EepromWriteStop stop) {
        if (stop != EepromWriteStop::FlashModeUnknown) Remember(ChipBytes());
        return Refuse(stop);
    }

    void Remember(const ChipBytes& chip) const { Record(m_key, chip.bytes, chip.known); }

    const Target m_t;
    const uint16_t m_type;
    unsigned char* const m_new;
    const uint32_t m_length;
    const bool* const m_shown;
    const uint8_t* const m_chipBits;
    const uint32_t m_key;
    const Dispatch m_d;
    const bool m_serial;
    ChipBytes m_before, m_after;
    bool m_compared[kEepromImageSize] = {};
    EepromProgramOutcome m_o;
};

}  // namespace

EepromProgramOutcome eeprom_program(uint64_t base, uint32_t bus, uint32_t device, uint32_t function, uint16_t ulType,
                                    unsigned char* pNew, uint32_t ulLength, const bool* shown,
                                    const uint8_t* chipBits) {
    return ProgramRun({base, bus, device, function}, ulType, pNew, ulLength, shown, chipBits).Run();
}
