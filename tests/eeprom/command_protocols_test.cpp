// The command-register protocols over the simulated chips: round trips, refusals, the poll
// rule, every controller fault ending in a failure with the old image unchanged, and
// "Program" (eeprom_program) writing what is not known and reading the chip back.
#include <functional>

#include "eeprom_fixture.h"
#include "hw/driver.h"
#include "hw/flags.h"
#include "platform/platform.h"

using namespace eepromtest;

namespace {

struct Protocol {
    const char* name;
    uint16_t type;        // type code for eeprom_read and eeprom_write
    uint16_t deviceId;
    uint16_t vendorId;
    const char* controller;
    uint32_t length;      // the catalogue's EEPROM length
    bool fourKilobytes;
    const char* classCode;
    uint32_t reg;         // the register the engine polls
};

const Protocol kMs61{"MS61", 0x6A61, 0x6A61, 0x1C3A, "command_dc", 0xA8, true, "0x060400", 0xDC};
const Protocol kGs73{"GS73", 0x4E73, 0x4E73, 0x1C3A, "command_bc", 0x100, true, "0x060400", 0xBC};
const Protocol kRb83{"RB83", 0x8E83, 0x8E83, 0x1C3A, "command_70", 0x100, true, "0x060400", 0x70};
const Protocol kKb23{"KB23", 0x5C23, 0x5C23, 0x1C3A, "command_c8", 0x16, false, "0x060400", 0xC8};
const Protocol kSu68{"SU68", 0x0E68, 0x0E68, 0x1C3A, "uart_dc", 0x1E, true, "0x070002", 0xDC};
const Protocol kGs85{"GS85", 0x4E81, 0x4E81, 0x1C3A, "address_data_a0", 0x160, true, "0x060400", 0xA0};
const Protocol kGs80{"GS80P", 0x8606, 0x8606, 0x10B5, "address_data_e4", 0x160, true, "0x060400", 0xE4};

const Protocol kAll[] = {kMs61, kGs73, kRb83, kKb23, kSu68, kGs85, kGs80};

// Believable contents: the UARTs carry their signature in word 0.
std::vector<uint16_t> ContentsFor(const Protocol& p) {
    std::vector<uint16_t> words;
    for (uint32_t i = 0; i < (p.length + 1) / 2; ++i) words.push_back(uint16_t(0x1000 + i * 0x0111));
    if (p.type == 0x0E68) words[0] = 0xA868;
    return words;
}

// The contents persist in <file>.txt of the machine's state folder (the protocol's name
// unless given).
std::string EntryFor(const Protocol& p, const std::string& extra = "", const std::string& file = "") {
    return std::string(R"({"controller": ")") + p.controller + R"(", "file": ")" + (file.empty() ? p.name : file) +
           R"(.txt", "initial": ")" +
           HexOfWords(ContentsFor(p)) + "\"" +
           (extra.empty() ? "" : ", " + extra) + "}";
}

class CommandProtocols : public EepromTest {
protected:
    void BootChip(const Protocol& p, const std::string& extra = "", bool ecam = true, const std::string& file = "") {
        Boot(MachineText(
            {ChipFunction("01:00.0", p.deviceId, EntryFor(p, extra, file), p.fourKilobytes, p.vendorId, p.classCode)},
            ecam));
        g_blSu6xEP = p.type == 0x0E68;
    }
    uint64_t Accesses() { return M().PortConfigAccesses() + M().EcamConfigAccesses(); }
    // The old image as the chip holds it, and a new one with the second and the last word changed.
    Image OldImage(const Protocol& p) {
        Image old = ImageOf({}, 0xFF);
        auto words = ContentsFor(p);
        for (size_t i = 0; i < words.size(); ++i) SetWord(old, uint32_t(2 * i), words[i]);
        return old;
    }
    Image Changed(const Protocol& p, const Image& old) {
        Image next = old;
        SetWord(next, 2, 0xBEEF);
        SetWord(next, LastAddress(p), 0x5AA5);
        return next;
    }
    static uint32_t LastAddress(const Protocol& p) { return (p.length - 1) & ~1u; }
};

TEST_F(CommandProtocols, ReadAndWriteRoundTripOverEachController) {
    for (const Protocol& p : kAll) {
        SCOPED_TRACE(p.name);
        BootChip(p);
        auto words = ContentsFor(p);
        const uint32_t count = (p.length + 1) / 2;

        Image ep = ImageOf({}, 0x00);
        EXPECT_EQ(eeprom_read(kBase, 1, 0, 0, p.type, ep.data(), p.length), count);
        for (uint32_t i = 0; i < count; ++i) ASSERT_EQ(WordOf(ep, 2 * i), words[i]) << "word " << i;
        for (uint32_t b = count * 2; b < kEepromImageSize; ++b) ASSERT_EQ(ep[b], 0x00) << "byte " << b << " beyond the length";

        // Only the changed words reach the chip; every word of the range counts.
        Image old = ep;
        Image next = Changed(p, old);
        Chip()->Stats().writtenAddresses.clear();
        EXPECT_EQ(eeprom_write(kBase, 1, 0, 0, p.type, next.data(), old.data(), p.length), int(count));
        EXPECT_EQ(Chip()->Stats().writtenAddresses, (std::vector<uint32_t>{2, LastAddress(p)}));
        EXPECT_EQ(Chip()->Word(2), 0xBEEF);
        EXPECT_EQ(Chip()->Word(LastAddress(p)), 0x5AA5);
        for (uint32_t k = 0; k < 256; ++k)
            EXPECT_EQ(eeprom_last_write().written[k], k == 1 || k == LastAddress(p) / 2) << "word " << k;

        // Nothing changed: nothing written, the range still counts.
        uint64_t writes = Chip()->Stats().writes;
        Image same = next, held = next;
        EXPECT_EQ(eeprom_write(kBase, 1, 0, 0, p.type, same.data(), held.data(), p.length), int(count));
        EXPECT_EQ(Chip()->Stats().writes, writes);

        // What the chip now holds is what a new read finds, after a power cycle too.
        PowerCycle();
        g_blSu6xEP = p.type == 0x0E68;
        Image again = ImageOf({}, 0x00);
        EXPECT_EQ(eeprom_read(kBase, 1, 0, 0, p.type, again.data(), p.length), count);
        EXPECT_EQ(WordOf(again, 2), 0xBEEF);
        EXPECT_TRUE(busy.Balanced());
    }
}

TEST_F(CommandProtocols, WorksWithoutMemoryMappedBase) {
    // Without a base every access takes the legacy ports (all these registers lie below 0x100).
    for (const Protocol& p : {kMs61, kRb83, kSu68, kGs85}) {
        SCOPED_TRACE(p.name);
        BootChip(p, "", /*ecam=*/false);
        Image ep = ImageOf({}, 0x00);
        EXPECT_EQ(eeprom_read(0, 1, 0, 0, p.type, ep.data(), p.length), (p.length + 1) / 2);
        Image old = ep, next = Changed(p, ep);
        EXPECT_NE(eeprom_write(0, 1, 0, 0, p.type, next.data(), old.data(), p.length), 0);
        EXPECT_EQ(Chip()->Word(2), 0xBEEF);
        EXPECT_EQ(M().EcamConfigAccesses(), 0u);
    }
}

TEST_F(CommandProtocols, SwitchFamiliesReachTheControllerFromAnotherFunctionOfDeviceZero) {
    // The command goes to function 0, the start to the selected function; a write runs
    // wholly at the selected function.
    std::string entry = R"({"controller": "command_dc", "also_at": ["01:00.1"], "initial": ")" +
                        HexOfWords({0x1C3A, 0x6A61, 0x0001, 0x0002}) + "\"}";
    Boot(MachineText({ChipFunction("01:00.0", 0x6A61, entry), ChipFunction("01:00.1", 0x6A61, "")}));
    Image ep = ImageOf({}, 0);
    EXPECT_EQ(eeprom_read(kBase, 1, 0, 1, 0x6A61, ep.data(), 8), 4u);
    EXPECT_EQ(WordOf(ep, 2), 0x6A61);
    EXPECT_EQ(WordOf(ep, 6), 0x0002);
    Image old = ep;
    SetWord(ep, 4, 0x0F0F);
    EXPECT_EQ(eeprom_write(kBase, 1, 0, 1, 0x6A61, ep.data(), old.data(), 8), 4);
    EXPECT_EQ(Chip()->Word(4), 0x0F0F);
}

TEST_F(CommandProtocols, OddLengthTakesTheWordOfItsLastByte) {
    BootChip(kRb83);
    Image ep = ImageOf({}, 0x00);
    EXPECT_EQ(eeprom_read(kBase, 1, 0, 0, 0x8E83, ep.data(), 7), 4u);
    EXPECT_EQ(WordOf(ep, 6), ContentsFor(kRb83)[3]);
    EXPECT_EQ(WordOf(ep, 8), 0x0000);
    Image old = ep, next = ep;
    SetWord(next, 6, 0x7777);
    SetWord(next, 8, 0x8888);  // beyond the range: not written, not copied
    EXPECT_EQ(eeprom_write(kBase, 1, 0, 0, 0x8E83, next.data(), old.data(), 7), 4);
    EXPECT_EQ(Chip()->Word(6), 0x7777);
    EXPECT_EQ(Chip()->Word(8), ContentsFor(kRb83)[4]);
}

TEST_F(CommandProtocols, RefusalsTouchNoRegisterAndKeepTheIndicatorBalanced) {
    BootChip(kRb83);
    struct Case {
        const char* what;
        bool noEp, su6x;
        uint16_t type;
        uint32_t device, length;
        bool write;
        int shows;  // the indicator is shown for every refusal but the first switch
    };
    const Case cases[] = {
        {"/NOEP read", true, true, 0x8E83, 0, 0x100, false, 0},
        {"/NOEP write", true, true, 0x8E83, 0, 0x100, true, 0},
        {"/NOEP before the device number", true, false, 0x6A61, 1, 0xA8, false, 0},
        {"MS61 device 1", false, false, 0x6A61, 1, 0xA8, false, 1},
        {"GS73 device 3 write", false, false, 0x4E73, 3, 0x100, true, 1},
        {"GS85 device 2", false, false, 0x4E81, 2, 0x160, false, 1},
        {"GS80P device 1 write", false, false, 0x8606, 1, 0x160, true, 1},
        {"UART without /su6xep", false, false, 0x0E61, 0, 0x1E, false, 1},
        {"UART write without /su6xep", false, false, 0x0E64, 0, 0x1E, true, 1},
        {"type 0", false, true, 0x0000, 0, 0x100, false, 1},
        {"KB39 has no protocol", false, true, 0x5C39, 0, 0x40, true, 1},
        {"unknown type", false, true, 0x1234, 0, 0x100, false, 1},
        {"RB84 is not written", false, true, 0x8E84, 0, 0x100, true, 1},
        {"length 0", false, true, 0x8E83, 0, 0, false, 1},
        {"length 0 write", false, true, 0x8E83, 0, 0, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_blNoEP = c.noEp;
        g_blSu6xEP = c.su6x;
        busy = CountingBusy();
        Env().debugLines.clear();
        uint64_t before = Accesses();
        Image ep = ImageOf({1, 2, 3}), old = ImageOf({4, 5, 6});
        const Image epCopy = ep;
        if (c.write)
            EXPECT_EQ(eeprom_write(kBase, 1, c.device, 0, c.type, ep.data(), old.data(), c.length), 0);
        else
            EXPECT_EQ(eeprom_read(kBase, 1, c.device, 0, c.type, ep.data(), c.length), 0u);
        EXPECT_EQ(Accesses(), before);
        EXPECT_EQ(ep, epCopy);
        EXPECT_EQ(busy.shows, c.shows);
        EXPECT_TRUE(busy.Balanced());
        if (!c.write) {
            char line[64];
            std::snprintf(line, sizeof line, "eeprom_read, ulType=%x, g_blNoEP=%x", c.type, c.noEp ? 1 : 0);
            EXPECT_TRUE(HasLine(line)) << line;
        }
    }
    // The RB84 type code still reads.
    g_blNoEP = false;
    Image ep = ImageOf({});
    EXPECT_EQ(eeprom_read(kBase, 1, 0, 0, 0x8E84, ep.data(), 0x100), 0x80u);
}

// A poll of N tries that first sees the transaction done on its last try times out; one
// that sees it a try earlier succeeds.
TEST_F(CommandProtocols, PollThatSucceedsOnlyOnItsLastTryTimesOut) {
    struct Case {
        const char* what;
        Protocol p;
        std::string extra;
        bool write;
        bool succeeds;
    };
    // Reads of the polled register before the controller answers "done", per started
    // transaction (the polls of the switch families read three times a try).
    auto reads = [](long n) { return R"("read_us": 0, "write_us": 0, "faults": {"busy_reads": )" + std::to_string(n) + "}"; };
    const Case cases[] = {
        {"MS61 read, try 499999 of 500000", kMs61, reads(3 * 499999 - 1), false, true},
        {"MS61 read, try 500000", kMs61, reads(3 * 500000 - 1), false, false},
        {"GS73 write, try 299999 of 300000", kGs73, reads(299998), true, true},
        {"GS73 write, try 300000", kGs73, reads(299999), true, false},
        {"RB83 read, try 299999 of 300000", kRb83, reads(299998), false, true},
        {"RB83 read, try 300000", kRb83, reads(299999), false, false},
        {"RB83 write, try 300000", kRb83, reads(299999), true, false},
        {"KB23 write, try 299999 of 300000", kKb23, reads(299998), true, true},
        {"KB23 read, try 300000", kKb23, reads(299999), false, false},
        {"GS85 read, try 299 of 300", kGs85, reads(298), false, true},
        {"GS85 read, try 300", kGs85, reads(299), false, false},
        // The status reads after a write: one every 5 ms after a 2 ms wait; the EEPROM's
        // write cycle ends just before the 299th or the 300th status read.
        {"GS85 write, status clear on try 299 of 300", kGs85, R"("write_us": 1489500)", true, true},
        {"GS85 write, status clear on try 300", kGs85, R"("write_us": 1494500)", true, false},
        // The UARTs wait a fixed time and read once.
        {"UART read within 500 ms", kSu68, R"("read_us": 499000)", false, true},
        {"UART read beyond 500 ms", kSu68, R"("read_us": 501000)", false, false},
        {"UART write within 2 s", kSu68, R"("write_us": 1999000)", true, true},
        {"UART write beyond 2 s", kSu68, R"("write_us": 2001000)", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BootChip(c.p, c.extra);
        Image old = OldImage(c.p);
        if (c.write) {
            Image next = old;
            SetWord(next, 4, 0x4242);
            int result = eeprom_write(kBase, 1, 0, 0, c.p.type, next.data(), old.data(), 8);
            EXPECT_EQ(result != 0, c.succeeds);
            // A write that timed out is not reported as written.
            EXPECT_EQ(eeprom_last_write().written[2], c.succeeds);
            if (!c.succeeds) {
                EXPECT_EQ(eeprom_last_write().stop, EepromWriteStop::Word);
            }
        } else {
            Image ep = ImageOf({}, 0x00);
            uint32_t result = eeprom_read(kBase, 1, 0, 0, c.p.type, ep.data(), 2);
            EXPECT_EQ(result, c.succeeds ? 1u : 0u);
        }
        EXPECT_TRUE(busy.Balanced());
    }
}

// Every way a controller or the path to it can fail ends in result 0: a read keeps the words
// before the failure; a write reports no word as written that the chip does not hold, and
// names the first word that failed. A controller that ends a write without the word having
// taken does not stop the write: the next words are tried all the same.
TEST_F(CommandProtocols, FaultsEndInFailureWithTheFailedWordNotWritten) {
    struct Fault {
        const char* what;
        std::string extra;  // entry keys
        std::function<void(CommandProtocols&, const Protocol&)> arm;
        bool chipUnchanged;  // the write never reached the EEPROM (a read-side fault may come after it)
        bool readFails = true;
    };
    const auto failRequests = [](DWORD code1, DWORD code2) {
        return [code1, code2](CommandProtocols&, const Protocol&) {
            platform::SetRequestFault([code1, code2](unsigned long code, const void*, unsigned long) {
                return code == code1 || code == code2;
            });
        };
    };
    const Fault faults[] = {
        {"controller never clears its start bit", R"("faults": {"stuck": true})", nullptr, true},
        // The controllers end such a write normally; only reading the word back tells.
        {"a write that does not take", R"("faults": {"no_take": -1})", nullptr, true, false},
        {"configuration reads fail outright", "", failRequests(IOCTL_KVRPCI_READ_CONFIG, IOCTL_KVRPCI_READ_MEMORY),
         false},
        {"configuration writes fail outright", "", failRequests(IOCTL_KVRPCI_WRITE_CONFIG, IOCTL_KVRPCI_WRITE_MEMORY),
         true},
        {"the register reads as all ones", "",
         [](CommandProtocols& t, const Protocol& p) {
             t.M().FindFunction(machine::Bdf{1, 0, 0})->failingReads[p.reg] = -1;
         },
         false},
    };
    int run = 0;
    for (const Fault& f : faults) {
        for (const Protocol& p : kAll) {
            SCOPED_TRACE(std::string(f.what) + ", " + p.name);
            BootChip(p, f.extra, true, "fault-" + std::to_string(++run));
            if (f.arm) f.arm(*this, p);
            const Image old = OldImage(p);

            Image ep = ImageOf({}, 0x00);
            EXPECT_EQ(eeprom_read(kBase, 1, 0, 0, p.type, ep.data(), p.length) == 0, f.readFails);

            Image next = Changed(p, old);
            EXPECT_EQ(eeprom_write(kBase, 1, 0, 0, p.type, next.data(), old.data(), p.length), 0);
            platform::SetRequestFault(nullptr);
            ExpectTheWrittenWordsHeld(next, *Chip());
            const EepromWriteReport report = eeprom_last_write();
            EXPECT_EQ(report.at, 2u);
            for (bool written : report.written) EXPECT_FALSE(written);
            if (!f.readFails) {
                EXPECT_TRUE(HasLineStartingWith("eeprom_write, i=2, w data=beef, read back 1111: the word did not take"));
                EXPECT_EQ(report.stop, EepromWriteStop::Verify);
                EXPECT_EQ(report.wanted, 0xBEEF);
                EXPECT_EQ(report.read, 0x1111);
                EXPECT_TRUE(report.sent[LastAddress(p) / 2]) << "the write stopped at the word that did not take";
            } else {
                EXPECT_EQ(report.stop, EepromWriteStop::Word);
                EXPECT_FALSE(report.sent[LastAddress(p) / 2]) << "the write went on past a controller that failed";
            }
            if (f.chipUnchanged) {
                EXPECT_EQ(Chip()->Word(2), ContentsFor(p)[1]) << "the chip was changed";
            }
            EXPECT_TRUE(busy.Balanced());
        }
    }
}

TEST_F(CommandProtocols, FailedReadKeepsTheWordsReadBeforeIt) {
    BootChip(kRb83);
    auto chip = Chip();
    platform::SetRequestFault([chip](unsigned long code, const void*, unsigned long) {
        return code == IOCTL_KVRPCI_READ_CONFIG && chip->Stats().reads >= 3;
    });
    Image ep = ImageOf({}, 0x00);
    EXPECT_EQ(eeprom_read(kBase, 1, 0, 0, 0x8E83, ep.data(), 0x100), 0u);
    EXPECT_EQ(WordOf(ep, 4), ContentsFor(kRb83)[2]);
    EXPECT_EQ(WordOf(ep, 6), 0x0000);
    EXPECT_TRUE(HasLineStartingWith("eeprom: cfg_read failed, bus=1, dev=0, func=0, offset=70"));
}

TEST_F(CommandProtocols, SwitchFamilyLinesTellEachWord) {
    BootChip(kMs61);
    Image ep = ImageOf({});
    eeprom_read(kBase, 1, 0, 0, 0x6A61, ep.data(), 4);
    EXPECT_TRUE(HasLine("i=0, r data=10000040"));
    EXPECT_TRUE(HasLine("i=2, r data=11110240"));
    Image old = ep;
    SetWord(ep, 2, 0xBEEF);
    eeprom_write(kBase, 1, 0, 0, 0x6A61, ep.data(), old.data(), 4);
    EXPECT_TRUE(HasLine("i=2, w data=beef beef0263"));
    EXPECT_TRUE(HasLineStartingWith("read back =beef0262, ulTry="));
}

// Register 0x70 carries eight address bits. The RG47/RG48 bridges have 512 bytes: the words
// from byte 0x100 on are never read from, or written to, the word 0x100 lower.
TEST_F(CommandProtocols, Register70NeverAliasesTheUpperHalf) {
    std::vector<uint16_t> words;
    for (int i = 0; i < 256; ++i) words.push_back(uint16_t(0xA000 + i));
    std::string entry = R"({"controller": "command_70", "size": 512, "initial": ")" + HexOfWords(words) + "\"}";
    Boot(MachineText({ChipFunction("01:00.0", 0x9C47, entry)}));

    Image ep = ImageOf({}, 0x00);
    EXPECT_EQ(eeprom_read(kBase, 1, 0, 0, 0x9C47, ep.data(), 0x200), 0x80u);
    EXPECT_EQ(WordOf(ep, 0xFE), 0xA07F);
    EXPECT_EQ(WordOf(ep, 0x100), 0xFFFF) << "not the word at 0x00";
    EXPECT_EQ(WordOf(ep, 0x190), 0xFFFF) << "not the word at 0x90";
    EXPECT_TRUE(busy.Balanced());

    // A change at 0x190 cannot be written: the write fails before anything is written.
    Image old = ep, next = ep;
    SetWord(next, 0x10, 0x1111);
    SetWord(next, 0x190, 0x2222);
    Env().debugLines.clear();
    EXPECT_EQ(eeprom_write(kBase, 1, 0, 0, 0x8E83, next.data(), old.data(), 0x200), 0);
    EXPECT_EQ(Chip()->Stats().writes, 0u);
    EXPECT_EQ(Chip()->Word(0x90), 0xA048);
    EXPECT_EQ(Chip()->Word(0x10), 0xA008);
    EXPECT_TRUE(HasLineStartingWith("eeprom_write, word at 190 changed but cannot be addressed"));

    // Changes below 0x100 alone are written.
    SetWord(next, 0x190, 0xFFFF);
    EXPECT_EQ(eeprom_write(kBase, 1, 0, 0, 0x8E83, next.data(), old.data(), 0x200), 0x100);
    EXPECT_EQ(Chip()->Word(0x10), 0x1111);
    EXPECT_EQ(Chip()->Word(0x110), 0xA088);
    EXPECT_TRUE(busy.Balanced());

    // The reach a caller programs within: the command registers address 0x100 bytes, the
    // address/data registers and the serial flashes the whole image.
    for (uint16_t type : {0x9C47, 0x8E83, 0x8E86, 0x5C23, 0x6A61, 0x4E73, 0x0E68})
        EXPECT_EQ(eeprom_reach(type), 0x100u) << std::hex << type;
    for (uint16_t type : {0x4E81, 0x8606, 0x4E95, 0x3A42}) EXPECT_EQ(eeprom_reach(type), 0x200u) << std::hex << type;
}

TEST_F(CommandProtocols, UartWriteCarriesTheSignatureAndWaitsTwoSecondsAWord) {
    Boot(MachineText({ChipFunction("01:00.0", 0x0E68, R"({"controller": "uart_dc"})", true, 0x1C3A, "0x070002")}));
    g_blSu6xEP = true;  // a blank UART EEPROM
    Image old = ImageOf({}, 0xFF);

    // Word 1 blank: word 0 is left as it is.
    Image blank = ImageOf({0x1234, 0xFFFF});
    EXPECT_EQ(eeprom_write(kBase, 1, 0, 0, 0x0E68, blank.data(), old.data(), 0x1E), 15);
    EXPECT_EQ(WordOf(blank, 0), 0x1234);
    EXPECT_EQ(Chip()->Word(0), 0x1234);

    // Word 1 set: word 0 becomes the signature, in the caller's image and on the chip.
    Image content = ImageOf({0x1234, 0x0002, 0x0003});
    uint64_t start = M().NowNs();
    EXPECT_EQ(eeprom_write(kBase, 1, 0, 0, 0x0E68, content.data(), old.data(), 0x1E), 15);
    uint64_t elapsed = M().NowNs() - start;
    EXPECT_EQ(WordOf(content, 0), 0xA868);
    EXPECT_EQ(Chip()->Word(0), 0xA868);
    EXPECT_EQ(Chip()->Word(4), 0x0003);
    // Three changed words: two seconds each, and half a second for reading each back.
    EXPECT_GE(elapsed, 3 * 2500000000ull);
    EXPECT_LT(elapsed, 3 * 2500000000ull + 10000000ull);
    EXPECT_TRUE(busy.Balanced());
}

// "Program" of a function the program knows nothing of writes every word of the range,
// whatever the new image holds (the UART's 5797h is the word whose complement is the
// signature the UART write puts into word 0), and reads the chip back: what it then knows is
// what the chip holds. A second "Program" knows the chip from that read, writes nothing and
// reads the chip once.
TEST_F(CommandProtocols, ProgramWritesWhatIsNotKnownAndKnowsTheChipFromItsReadBack) {
    for (const Protocol& p : {kRb83, kSu68, kGs85}) {
        SCOPED_TRACE(p.name);
        BootChip(p);
        const uint32_t count = (p.length + 1) / 2;
        std::vector<uint32_t> every;
        for (uint32_t a = 0; a < 2 * count; a += 2) every.push_back(a);
        for (Image next : {ImageOf({}, 0xFF), ImageOf({}, 0x00), ImageOf({0x5797, 0x0002}, 0xA8), OldImage(p)}) {
            eeprom_forget();
            Chip()->Stats().writtenAddresses.clear();
            const EepromProgramOutcome o = eeprom_program(kBase, 1, 0, 0, p.type, next.data(), p.length, nullptr);
            EXPECT_EQ(o.result, int(count));
            EXPECT_TRUE(o.ok);
            EXPECT_EQ(Chip()->Stats().writtenAddresses, every);
            for (uint32_t a = 0; a < 2 * count; a += 2) ASSERT_EQ(Chip()->Word(a), WordOf(next, a)) << a;
            // The program knows the range, as the chip holds it, and nothing beyond it.
            const EepromRecord record = eeprom_record();
            EXPECT_TRUE(record.Of(eeprom_function_key(1, 0, 0)));
            for (uint32_t a = 0; a < kEepromImageSize; ++a) {
                ASSERT_EQ(record.known[a], a < 2 * count) << a;
                if (a < 2 * count) {
                    ASSERT_EQ(record.bytes[a], Chip()->Contents()[a]) << a;
                }
            }
            Chip()->Stats() = {};
            const EepromProgramOutcome again = eeprom_program(kBase, 1, 0, 0, p.type, next.data(), p.length, nullptr);
            EXPECT_EQ(again.result, int(count));
            EXPECT_TRUE(again.ok);
            EXPECT_FALSE(again.wroteAny);
            EXPECT_EQ(Chip()->Stats().writes, 0u);
            EXPECT_EQ(Chip()->Stats().reads, uint64_t(count)) << "the read-back reads each word once";
        }
    }
}

// The read-back decides, not the write's own checks: a check right after writing a word that
// reads wrong neither stops the write nor fails "Program" when the chip, read back, holds the
// pages; a word the read-back reads wrong fails it, though the chip holds the word; and a
// controller that stops answering leaves nothing known.
TEST_F(CommandProtocols, TheReadBackDecidesWhatIsKnown) {
    BootChip(kKb23);
    Image next = ImageOf({}, 0x00);
    ASSERT_GT(eeprom_read_known(kBase, 1, 0, 0, 0x5C23, next.data(), kKb23.length).words, 0u);
    const uint16_t heldAt0C = Chip()->Word(0x0C);

    // The check of 06h reads 0000h once; the write goes on to 10h.
    SetWord(next, 6, 0xA024);
    SetWord(next, 0x10, 0x4321);
    Chip()->Faults().badReads = 1;
    Chip()->Faults().badReadAt = 6;
    EepromProgramOutcome o = eeprom_program(kBase, 1, 0, 0, 0x5C23, next.data(), kKb23.length, nullptr);
    EXPECT_EQ(Chip()->Word(6), 0xA024);
    EXPECT_EQ(Chip()->Word(0x10), 0x4321);
    EXPECT_EQ(o.write.stop, EepromWriteStop::Verify);
    EXPECT_EQ(o.write.at, 6u);
    EXPECT_TRUE(o.ok) << "the chip holds every byte";
    EXPECT_TRUE(o.programmed[6] && o.programmed[7] && o.programmed[0x10]);

    // The read-back reads 0Ch wrong, without a sign: the chip holds the pages there, but the
    // program knows what the read-back found.
    Chip()->Faults() = {};
    SetWord(next, 6, 0xA025);
    Chip()->Faults().badReads = -1;
    Chip()->Faults().badReadAt = 0x0C;
    o = eeprom_program(kBase, 1, 0, 0, 0x5C23, next.data(), kKb23.length, nullptr);
    EXPECT_EQ(Chip()->Word(6), 0xA025);
    EXPECT_EQ(Chip()->Word(0x0C), heldAt0C);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.found[0x0C], EepromFound::Other);
    EXPECT_EQ(o.found[6], EepromFound::Held);
    EXPECT_EQ(eeprom_record().bytes[0x0C] | eeprom_record().bytes[0x0D] << 8, 0x0000);

    // A controller that stops answering: nothing written, nothing known.
    Chip()->Faults() = {};
    SetWord(next, 6, 0xA026);
    Chip()->Faults().stuck = true;
    o = eeprom_program(kBase, 1, 0, 0, 0x5C23, next.data(), kKb23.length, nullptr);
    Chip()->Faults() = {};
    EXPECT_EQ(Chip()->Word(6), 0xA025);
    EXPECT_EQ(o.result, 0);
    EXPECT_FALSE(o.ok);
    for (uint32_t a = 0; a < kKb23.length; ++a) ASSERT_EQ(o.found[a], EepromFound::NotReadBack) << a;
    for (uint32_t a = 0; a < kEepromImageSize; ++a) ASSERT_FALSE(eeprom_record().known[a]) << a;
    EXPECT_TRUE(busy.Balanced());
}

TEST_F(CommandProtocols, AReadIsPossibleWhereTheEngineWouldTryIt) {
    struct Case {
        bool noEp, su6x;
        uint16_t type;
        uint32_t device;
        bool possible;
    } cases[] = {
        {false, false, 0x8E83, 3, true},  {true, false, 0x8E83, 0, false},  {false, false, 0x6A61, 1, false},
        {false, false, 0x6A61, 0, true},  {false, false, 0x0E68, 0, false}, {false, true, 0x0E68, 0, true},
        {false, false, 0x5C39, 0, false}, {false, false, 0x0000, 0, false}, {false, false, 0x8E84, 0, true},
        {false, false, 0x4E95, 0, true},  {false, false, 0x8606, 2, false},
    };
    for (const Case& c : cases) {
        g_blNoEP = c.noEp;
        g_blSu6xEP = c.su6x;
        EXPECT_EQ(eeprom_read_possible(c.type, c.device), c.possible) << std::hex << c.type << " device " << c.device;
    }
}

}  // namespace
