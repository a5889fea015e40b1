// The "Misc" page of the GS85 switches, through the main window: the base layout of the GS85
// parts and the shifted one of the 0x10B5:0x8606 part, every editable row's edit reaching the
// function through "Set" in both, the two halves of one dword with their debugger lines, the
// extended rows of a port whose image has 256 bytes, and a chip the page does not know.
#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include <map>
#include <string>
#include <vector>

#include "chip_page_support.h"
#include "frame_support.h"
#include "pages/chip/misc_gs85.h"
#include "regpage_support.h"
#include "switch_page_support.h"

using namespace regtest;

namespace {

// Each caller asserts the returned page is non-null before it reads rows or types into it.
wxPanelMiscGS85* MiscPage(frametest::FrameRun& run) {
    return switchtest::MiscPage<wxPanelMiscGS85>(run, kPageMiscGS85);
}

// Value ids of a few rows.
constexpr int kCsr0 = 22001, kReplay = 20009, kAck = 20012, kTlCsr = 20036, kEepromAddress = 20054,
              kGpio = 22011, kSmbus = 22023, kCpld = 22026, kLed = 25003;

// Rows 00 to 21 lie 0x44 higher on the 0x8606 part; rows 22 to 30 in place.
const char* const kBase[] = {"(068)", "(06C)", "(070)", "(072)", "(074)", "(078)", "(07A)", "(07C)",
                             "(080)", "(084)", "(088)", "(08C)", "(090)", "(094)", "(098)", "(09C)",
                             "(0A0)", "(0A4)", "(0A6)", "(0A8)", "(0AC)", "(0B8)", "(33C)", "(340)",
                             "(342)", "(344)", "(350)", "(354)", "(358)", "(360)", "(364)"};
// Each of the first 22 entries is the matching kBase entry plus 0x44 (068 becomes 0AC, 0B8 becomes
// 0FC). The last nine entries, 33C to 364, are the same in both tables. Both tables have 31
// entries, one for each row the page shows.
const char* const kShifted[] = {"(0AC)", "(0B0)", "(0B4)", "(0B6)", "(0B8)", "(0BC)", "(0BE)", "(0C0)",
                                "(0C4)", "(0C8)", "(0CC)", "(0D0)", "(0D4)", "(0D8)", "(0DC)", "(0E0)",
                                "(0E4)", "(0E8)", "(0EA)", "(0EC)", "(0F0)", "(0FC)", "(33C)", "(340)",
                                "(342)", "(344)", "(350)", "(354)", "(358)", "(360)", "(364)"};

// The offsets table is indexed by row number, so it must hold one label for each of the page's 31
// rows.
struct Port {
    const char* line;
    const char* const* offsets;
};
// Two ports of each layout, so both an upstream and a downstream function are checked for the base
// and the shifted offsets.
const Port kPorts[] = {
    {"16:00:0", kBase},     // GS-81A upstream port, EEPROM controller at 0xA0
    {"17:01:0", kBase},     // GS-81A downstream port
    {"1A:00:0", kShifted},  // 0x10B5:0x8606 upstream port, EEPROM controller at 0xE4
    {"1B:01:0", kShifted},  // 0x10B5:0x8606 downstream port
};

}  // namespace

TEST(MiscGS85Page, BothLayoutsShowTheirRegistersAndEveryEditReachesTheFunction) {
    testsupport::TempDir state;
    frametest::FrameRun run(switchtest::DemoMachineWithQuickEeproms(state.Path()));
    for (const Port& port : kPorts) {
        SCOPED_TRACE(port.line);
        std::optional<machine::Bdf> selected = switchtest::SelectAndRefresh(run, port.line);
        ASSERT_TRUE(selected);
        machine::Bdf bdf = *selected;
        // A 4096-byte image puts the extended rows (0x33C to 0x364) inside the image, so all 31
        // rows are enabled and their edits count toward the 20 stored boxes.
        ASSERT_EQ(g_nCfgSize, 0x1000);
        wxPanelMiscGS85* page = MiscPage(run);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetId(), 23003);
        EXPECT_EQ(page->GetToolTipText(), "GS85 only");
        regpage::RegisterRows& rows = page->Rows();
        ASSERT_EQ(rows.RowCount(), 31);
        switchtest::ExpectRowsShowTheFunction(run, rows, bdf, port.offsets);
        EXPECT_EQ(ValueText(page, kCsr0), "00C80101");
        EXPECT_EQ(ValueText(page, kLed), "0F");
        // Twenty boxes, XPIP CSR0 among them.
        EXPECT_EQ(chiptest::ExpectEveryEditReachesTheFunction(run, page, rows, bdf), 20);
    }
}

TEST(MiscGS85Page, EachHalfOfTheReplayAndAckDwordIsWrittenWithTheWholeDword) {
    testsupport::TempDir state;
    frametest::FrameRun run(frametest::DemoMachine(state.Path()));
    machine::SimMachine& m = run.Machine();
    struct Case {
        const char* line;
        int valueId;
        const char* typed;
        uint32_t at;       // where the typed half goes
        uint32_t dword;    // the dword "Set" writes
        const char* debugLine;
    };
    // Replay is the low half of the dword and Ack the high half at dword+2. On the shifted part
    // the dword moves from 0x70 to 0xB4. The debug line prints offset and data in lowercase hex
    // without leading zeros, so a typed "0ABC" appears as "abc".
    const Case cases[] = {
        {"17:02:0", kReplay, "1234", 0x70, 0x70, "msic_02, offset=70, data=1234"},
        {"17:02:0", kAck, "5", 0x72, 0x70, "msic_03, offset=72, data=5"},
        {"1B:01:0", kReplay, "0ABC", 0xB4, 0xB4, "msic_02, offset=b4, data=abc"},
        {"1B:01:0", kAck, "5", 0xB6, 0xB4, "msic_03, offset=b6, data=5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " " + c.typed);
        int index = run.Select(c.line);
        ASSERT_GE(index, 0);
        machine::Bdf bdf = chiptest::BdfOf(run, index);
        wxPanelMiscGS85* page = MiscPage(run);
        ASSERT_NE(page, nullptr);
        // When the typed half starts the dword, the other half is at dword+2. Otherwise it is the
        // dword start. For Ack, at=0x72 and dword=0x70 give other=0x70; for Replay, at=0x70 gives
        // other=0x72.
        uint32_t other = c.at == c.dword ? c.dword + 2 : c.dword;  // the half not typed
        // Read before typing, so the expected "Set" bytes for the untouched half are the ones the
        // image already held.
        uint16_t otherHalf = uint16_t(regpage::ReadLE(g_pCfgImage + other, 2));
        // Parsed as hex: "0ABC" becomes 0x0ABC and "5" becomes 5, matching the bytes checked at
        // c.at and c.at+1.
        uint16_t value = uint16_t(std::stoul(c.typed, nullptr, 16));

        // Cleared first, so HasLine below can only match a line produced by this edit.
        run.lines.clear();
        Type(page, c.valueId, c.typed);
        EXPECT_EQ(g_pCfgImage[c.at], value & 0xFF);
        EXPECT_EQ(g_pCfgImage[c.at + 1], value >> 8);
        // Even an edit to the Ack half records the whole dword at its start with width 4, not a
        // 2-byte register at 0x72 or 0xB6.
        EXPECT_EQ(Recorded(), Register(int(c.dword), 4));
        EXPECT_TRUE(run.HasLine(c.debugLine));

        m.SetLogging(true);
        m.ClearLog();
        run.Menu(ID_MENU_SET);
        // All four bytes of the dword are expected. For "0ABC" at 0xB4 that is 0xB4=0xBC and
        // 0xB5=0x0A, with 0xB6 and 0xB7 still holding the other half.
        std::map<uint32_t, int> expected;
        for (uint32_t i = 0; i < 2; ++i) {
            expected[c.at + i] = (value >> (8 * i)) & 0xFF;
            expected[other + i] = (otherHalf >> (8 * i)) & 0xFF;
        }
        EXPECT_EQ(chiptest::BytesWritten(m, bdf), expected);
        // One configuration write of width 4.
        int writes = 0;
        for (const machine::ConfigAccess& a : m.Log())
            if (a.write && a.bdf == bdf) {
                ++writes;
                EXPECT_EQ(a.width, 4);
            }
        EXPECT_EQ(writes, 1);
        m.SetLogging(false);
    }
}

TEST(MiscGS85Page, EditsRecordTheirOwnRegisterOnly) {
    testsupport::TempDir state;
    frametest::FrameRun run(frametest::DemoMachine(state.Path()));
    ASSERT_GE(run.Select("17:01:0"), 0);
    wxPanelMiscGS85* page = MiscPage(run);
    ASSERT_NE(page, nullptr);
    struct Case {
        int valueId;
        int at, width;
    };
    // The cases cover widths 2, 1 and 4, including a row at 0x350 in the extended space. Typing
    // "7" must read back as 7 at exactly that width.
    for (const Case& c : {Case{kEepromAddress, 0xA4, 2}, Case{kCpld, 0x350, 1}, Case{20015, 0x74, 4},
                          Case{kTlCsr, 0x8C, 4}, Case{kCsr0, 0x68, 4}}) {
        // Zeroing the modified-width table keeps the previous case's record out of this case's
        // Recorded() check.
        std::memset(g_ucModifiedWidth, 0, sizeof g_ucModifiedWidth);
        Type(page, c.valueId, "7");
        EXPECT_EQ(Recorded(), Register(c.at, c.width)) << c.valueId;
        EXPECT_EQ(regpage::ReadLE(g_pCfgImage + c.at, unsigned(c.width)), 7u) << c.valueId;
    }
}

// The page chooses its layout from vendor and device. 0x10B5:0x8606 gets the shifted offsets,
// while 0x8606 under vendor 0x1C3A keeps the base ones. Only 00:03.0, with no config_size, has a
// 4096-byte image.
TEST(MiscGS85Page, LayoutFollowsTheFirstDwordAndA256ByteImageLeavesTheExtendedRowsReset) {
    testsupport::TempDir state;
    // A GS-81A, a GS-85A and the 0x8606 part with 256-byte images, and a 0x8606 under this
    // maker's vendor id, which has the GS85 parts' layout.
    frametest::FrameRun run(testsupport::MachineFromJson(R"({
      "ecam_base": "0xE0000000", "acpi": {},
      "functions": [
        {"at": "00:01.0", "vendor": "0x1C3A", "device": "0x4E81", "class": "0x060400", "secondary_bus": 1,
         "subordinate_bus": 1, "config_size": 256, "capabilities": [{"type": "pm"}],
         "config": {"0x68": "44 33 22 11", "0xB8": "0D F0 AD 0B"}},
        {"at": "00:02.0", "vendor": "0x10B5", "device": "0x8606", "class": "0x060400", "secondary_bus": 2,
         "subordinate_bus": 2, "config_size": 256, "capabilities": [{"type": "pm"}],
         "config": {"0xAC": "44 33 22 11", "0xFC": "0D F0 AD 0B"}},
        {"at": "00:03.0", "vendor": "0x1C3A", "device": "0x8606", "class": "0x060400", "secondary_bus": 3,
         "subordinate_bus": 3, "capabilities": [{"type": "pm"}, {"type": "pcie", "at": "0xC0", "port_type": "downstream"}],
         "extended_capabilities": [{"type": "aer"}],
         "config": {"0x68": "44 33 22 11", "0xB8": "0D F0 AD 0B", "0x344": "78 56 34 12"}},
        {"at": "00:04.0", "vendor": "0x1C3A", "device": "0x4E85", "class": "0x060400", "secondary_bus": 4,
         "subordinate_bus": 4, "config_size": 256, "capabilities": [{"type": "pm"}],
         "config": {"0x68": "44 33 22 11", "0xB8": "0D F0 AD 0B"}}]})"));
    struct Case {
        const char* line;
        int size;
        const char* const* offsets;
    };
    const Case cases[] = {
        {"00:01:0", 0x100, kBase},
        {"00:02:0", 0x100, kShifted},
        {"00:03:0", 0x1000, kBase},
        {"00:04:0", 0x100, kBase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_GE(run.Select(c.line), 0);
        ASSERT_EQ(g_nCfgSize, c.size);
        wxPanelMiscGS85* page = MiscPage(run);
        ASSERT_NE(page, nullptr);
        regpage::RegisterRows& rows = page->Rows();
        // The config bytes "44 33 22 11" are little-endian, so CSR0 shows 11223344. Each function
        // puts them at its own layout's CSR0 offset: 0x68 for base, 0xAC for shifted.
        EXPECT_EQ(ValueText(page, kCsr0), "11223344");
        EXPECT_EQ(ValueText(page, kGpio), "0BADF00D");
        for (int r = 0; r < rows.RowCount(); ++r) {
            SCOPED_TRACE(rows.Entry(r).name);
            // Row 22 is the first extended row (0x33C), so on a 256-byte image rows 22 to 30 lie
            // past the end.
            bool beyond = r >= 22 && c.size == 0x100;
            if (beyond) {
                // Beyond the image: reset and disabled; typing there stores nothing.
                EXPECT_TRUE(RowDisabled(rows, rows.Entry(r).valueId));
                EXPECT_EQ(rows.OffsetLabel(r)->GetLabel(), "(000)");
                // A reset row shows one zero per digit of its value width.
                EXPECT_EQ(rows.ValueText(r).ToStdString(), std::string(rows.Entry(r).digits, '0'));
            } else {
                EXPECT_TRUE(RowEnabled(rows, rows.Entry(r).valueId));
                EXPECT_EQ(rows.OffsetLabel(r)->GetLabel(), c.offsets[r]);
            }
        }
        // This snapshot lets the check below prove that typing into SMBus, at 0x344 and past a
        // 256-byte image, leaves every image byte as it was.
        std::vector<unsigned char> before(g_pCfgImage, g_pCfgImage + g_nCfgSize);
        Type(page, kSmbus, "CAFE");
        if (c.size == 0x100) {
            EXPECT_TRUE(Recorded().empty());
            EXPECT_EQ(std::vector<unsigned char>(g_pCfgImage, g_pCfgImage + g_nCfgSize), before);
        } else {
            // Only on the 4096-byte function does the SMBus edit land, as a dword at 0x344.
            EXPECT_EQ(Recorded(), Register(0x344, 4));
            EXPECT_EQ(ValueText(page, kSmbus), "CAFE");
        }
    }
}

TEST(MiscGS85Page, AChipThePageDoesNotKnowLeavesEveryRowResetAndDisabled) {
    testsupport::TempDir state;
    frametest::FrameRun run(frametest::DemoMachine(state.Path()));
    int index = run.Select("1B:01:0");
    ASSERT_GE(index, 0);
    machine::Bdf bdf = chiptest::BdfOf(run, index);
    wxPanelMiscGS85* page = MiscPage(run);
    ASSERT_NE(page, nullptr);
    regpage::RegisterRows& rows = page->Rows();
    ASSERT_EQ(rows.OffsetLabel(0)->GetLabel(), "(0AC)");

    // The function now answers with identification values the page has no layout for; the
    // refresh fills the same page from its image.
    run.Machine().FindFunction(bdf)->SetDword(0x00, 0x12341C3A);
    run.Menu(ID_MENU_REFRESH);
    for (int r = 0; r < rows.RowCount(); ++r) {
        SCOPED_TRACE(rows.Entry(r).name);
        EXPECT_TRUE(RowDisabled(rows, rows.Entry(r).valueId));
        EXPECT_EQ(rows.OffsetLabel(r)->GetLabel(), "(000)");
        // Offset -1 marks a row with no register. The offset label still shows "(000)".
        EXPECT_EQ(rows.Offset(r), -1);
    }
    EXPECT_EQ(rows.ValueText(14), "0000");  // Operation Mode's initial text
    std::vector<unsigned char> before(g_pCfgImage, g_pCfgImage + g_nCfgSize);
    // With every row unmapped, edits to dword, half-dword and extended rows all record nothing and
    // leave the image unchanged.
    for (int id : {kCsr0, kReplay, kAck, kGpio, kSmbus}) Type(page, id, "1");
    EXPECT_TRUE(Recorded().empty());
    EXPECT_EQ(std::vector<unsigned char>(g_pCfgImage, g_pCfgImage + g_nCfgSize), before);

    // Known again: the shifted layout is back.
    run.Machine().FindFunction(bdf)->SetDword(0x00, 0x860610B5);
    run.Menu(ID_MENU_REFRESH);
    EXPECT_EQ(rows.OffsetLabel(0)->GetLabel(), "(0AC)");
    EXPECT_TRUE(RowEnabled(rows, kCsr0));
}
