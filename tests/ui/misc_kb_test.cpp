// The "Misc" pages of the KB bridges through the main window on the demo machine: each chip's
// layout (chosen by the image's first dword), every editable row's edit reaching the function
// through "Set", and a chip the pages do not know.
#include <gtest/gtest.h>

#include <vector>

#include "misc_page_support.h"
#include "pages/chip/misc_kb2x.h"
#include "pages/chip/misc_kb3x.h"

using namespace regtest;
using misctest::ExpectReset;
using misctest::ExpectShows;

namespace {

constexpr int X = -1;  // the chip lacks the row

// Each demo bridge, where its page shows each row (table order), and the boxes it edits.
struct Chip {
    const char* at;
    std::vector<int> offsets;
};

const Chip kKB23{"03:00:0", {0x40, 0x42, 0x48, 0x4F, 0x64, 0x68, 0x6A, 0x6F, 0x74, 0x88, 0x8A, 0xC1, 0xC5, 0xC8, 0xC9, 0xCA, 0xCF}};
const Chip kKB21{"03:06:0", {0x44, 0x46, 0x48, 0x4F, 0x64, 0x68, 0x6A, 0x6F, 0x74, 0x88, 0x8A, 0xC1, X, X, X, X, X}};

const Chip kKB39{"05:01:0", {0x40, 0x42, 0x48, 0x4A, 0x4C, 0x58, 0x5A, 0x5C, 0x60, 0x64, 0x65, 0x68, 0x6A, 0x74, X,
                             0x80, 0x82, 0x52, 0x54, 0x55, 0x56, X, X, X, X, X, X, X, X, X}};
const Chip kKB53{"05:02:0", {0x40, 0x42, X, 0x4A, 0x4C, 0x50, 0x52, 0x54, 0x58, 0x64, X, 0x68, X, 0x74, 0x78,
                             0x76, X, X, X, X, X, 0x7C, 0x80, 0x84, 0x88, 0x8C, 0x90, 0x94, 0x98, 0x9C}};
const Chip kKB35{"06:00:0", {0x40, 0x42, 0x48, 0x4A, 0x4C, 0x50, 0x52, 0x54, 0x58, 0x64, 0x65, 0x68, 0x6A, 0x74, 0x78,
                             0x80, 0x82, X, X, X, X, X, X, X, X, X, X, X, X, X}};
const Chip kKB37{"08:03:0", {0x40, 0x42, 0x48, 0x4A, 0x4C, X, X, X, X, 0x64, X, 0x68, 0x6A, 0x74, X,
                             0x80, 0x82, X, X, X, X, X, X, X, X, X, X, X, X, X}};

int Used(const Chip& chip) {
    int n = 0;
    for (int offset : chip.offsets) n += offset >= 0;
    return n;
}

// Selects the chip's function and returns its page's rows, the page in the notebook.
template <class Page>
regpage::RegisterRows& Select(frametest::FrameRun& run, int number, const Chip& chip, machine::Bdf* bdf) {
    int index = run.Select(chip.at);
    EXPECT_GE(index, 0);
    *bdf = chiptest::BdfOf(run, index);
    auto* page = static_cast<Page*>(run.frame->Page(number));
    EXPECT_TRUE(page && misctest::InNotebook(run, page));
    return page->Rows();
}

// The chip's rows show its registers; the rows it lacks are disabled.
void ExpectLayout(regpage::RegisterRows& rows, const Chip& chip) {
    SCOPED_TRACE(chip.at);
    ASSERT_EQ(int(chip.offsets.size()), rows.RowCount());
    for (int r = 0; r < rows.RowCount(); ++r) {
        if (chip.offsets[size_t(r)] >= 0) {
            ExpectShows(rows, r, chip.offsets[size_t(r)]);
            EXPECT_TRUE(rows.ValueControl(r)->IsThisEnabled()) << rows.Entry(r).name;
        } else {
            EXPECT_FALSE(rows.NameLabel(r)->IsThisEnabled()) << rows.Entry(r).name;
            EXPECT_FALSE(rows.OffsetLabel(r)->IsThisEnabled()) << rows.Entry(r).name;
            EXPECT_FALSE(rows.ValueControl(r)->IsThisEnabled()) << rows.Entry(r).name;
        }
    }
}

}  // namespace

TEST(MiscKB2X, EachChipShowsItsRegistersAndEveryEditReachesTheFunction) {
    testsupport::TempDir state;
    frametest::FrameRun run(frametest::DemoMachine(state.Path()));
    machine::Bdf bdf;
    // The KB-21 after the KB-23 resets the rows it lacks; the KB-23 after it enables them again.
    for (const Chip* chip : {&kKB23, &kKB21, &kKB23}) {
        regpage::RegisterRows& rows = Select<wxPanelMiscKB2X>(run, kPageMiscKB2X, *chip, &bdf);
        ExpectLayout(rows, *chip);
        for (int r = 0; r < rows.RowCount(); ++r)
            if (chip->offsets[size_t(r)] < 0) ExpectReset(rows, r);
    }
    for (const Chip* chip : {&kKB23, &kKB21}) {
        regpage::RegisterRows& rows = Select<wxPanelMiscKB2X>(run, kPageMiscKB2X, *chip, &bdf);
        // Every row stores, "2nd Clock Control" included, at the offset the chip has it.
        EXPECT_EQ(chiptest::ExpectEveryEditReachesTheFunction(run, run.frame->Page(kPageMiscKB2X), rows, bdf),
                  Used(*chip))
            << chip->at;
    }
}

TEST(MiscKB2X, TheGpioWordAtAnOddOffsetIsWrittenAsTwoBytes) {
    testsupport::TempDir state;
    frametest::FrameRun run(frametest::DemoMachine(state.Path()));
    machine::Bdf bdf;
    Select<wxPanelMiscKB2X>(run, kPageMiscKB2X, kKB23, &bdf);
    machine::SimMachine& m = run.Machine();
    uint8_t before = uint8_t(m.ConfigRead(bdf, 0xC4, 1)), after = uint8_t(m.ConfigRead(bdf, 0xC7, 1));
    Type(run.frame->Page(kPageMiscKB2X), 20045, "1234");
    EXPECT_EQ(Recorded(), Register(0xC5, 2));
    EXPECT_EQ(g_pCfgImage[0xC5], 0x34);
    EXPECT_EQ(g_pCfgImage[0xC6], 0x12);
    m.SetLogging(true);
    m.ClearLog();
    run.Menu(ID_MENU_SET);
    EXPECT_EQ(chiptest::BytesWritten(m, bdf), (std::map<uint32_t, int>{{0xC5, 0x34}, {0xC6, 0x12}}));
    EXPECT_EQ(m.ConfigRead(bdf, 0xC4, 1), before);
    EXPECT_EQ(m.ConfigRead(bdf, 0xC7, 1), after);
}

TEST(MiscKB3X, EachChipShowsItsRegistersAndEveryEditReachesTheFunction) {
    testsupport::TempDir state;
    frametest::FrameRun run(frametest::DemoMachine(state.Path()));
    machine::Bdf bdf;
    for (const Chip* chip : {&kKB39, &kKB53, &kKB35, &kKB37}) {
        regpage::RegisterRows& rows = Select<wxPanelMiscKB3X>(run, kPageMiscKB3X, *chip, &bdf);
        ExpectLayout(rows, *chip);
        EXPECT_EQ(chiptest::ExpectEveryEditReachesTheFunction(run, run.frame->Page(kPageMiscKB3X), rows, bdf),
                  Used(*chip))
            << chip->at;
    }
}

TEST(MiscKB3X, ARowTheChipLacksIsDisabledAndKeepsWhatItShowedLast) {
    testsupport::TempDir state;
    frametest::FrameRun run(frametest::DemoMachine(state.Path()));
    machine::Bdf bdf;
    wxWindow* page = run.frame->Page(kPageMiscKB3X);
    // First a KB-37: the upstream memory rows have never shown a register.
    regpage::RegisterRows& rows = Select<wxPanelMiscKB3X>(run, kPageMiscKB3X, kKB37, &bdf);
    for (int r = 5; r <= 8; ++r) {
        EXPECT_EQ(rows.OffsetLabel(r)->GetLabel(), "(000)");
        EXPECT_EQ(rows.ValueText(r).ToStdString(), std::string(rows.Entry(r).digits, '0'));
    }
    // Then a KB-53 and the KB-37 again: they keep the KB-53's texts, and take no edit.
    Select<wxPanelMiscKB3X>(run, kPageMiscKB3X, kKB53, &bdf);
    std::vector<std::string> shown;
    for (int r = 5; r <= 8; ++r) shown.push_back((rows.OffsetLabel(r)->GetLabel() + rows.ValueText(r)).ToStdString());
    EXPECT_EQ(shown[0].substr(0, 5), "(050)");
    Select<wxPanelMiscKB3X>(run, kPageMiscKB3X, kKB37, &bdf);
    for (int r = 5; r <= 8; ++r) {
        EXPECT_EQ((rows.OffsetLabel(r)->GetLabel() + rows.ValueText(r)).ToStdString(), shown[size_t(r - 5)]);
        EXPECT_FALSE(rows.ValueControl(r)->IsThisEnabled());
        Type(page, rows.Entry(r).valueId, "1234");
    }
    EXPECT_TRUE(Recorded().empty());

    // The three-byte GPIO register of a KB-35: bytes 0x65 to 0x67, never the clock control at 0x68.
    Select<wxPanelMiscKB3X>(run, kPageMiscKB3X, kKB35, &bdf);
    machine::SimMachine& m = run.Machine();
    EXPECT_EQ(ValueText(page, 20033), chiptest::Hex(m.ConfigRead(bdf, 0x64, 4) >> 8, 6));
    uint8_t clock = g_pCfgImage[0x68];
    Type(page, 20033, "ABCDEF");
    EXPECT_EQ(Recorded(), Register(0x65, 3));
    EXPECT_EQ(std::vector<int>(g_pCfgImage + 0x65, g_pCfgImage + 0x69), (std::vector<int>{0xEF, 0xCD, 0xAB, clock}));
}

TEST(MiscKBBridges, AChipThePageDoesNotKnowShowsNoRegister) {
    // The other vendor's parts with the bridges' device ids reach the same pages, whose first
    // dwords name no chip of theirs.
    testsupport::TempDir state;
    frametest::FrameRun run(testsupport::MachineFromJson(R"({
      "functions": [
        {"at": "00:04.0", "vendor": "0x1C3A", "device": "0x5C23", "class": "0x060400", "config": {"0xC1": "5A"}},
        {"at": "00:05.0", "vendor": "0x1C3A", "device": "0x5C53", "class": "0x060400", "config": {"0x80": "11 22 33 44"}},
        {"at": "00:06.0", "vendor": "0x10B5", "device": "0x5C23", "class": "0x060400"},
        {"at": "00:07.0", "vendor": "0x10B5", "device": "0x5C53", "class": "0x060400"}]})"),
                               {"quillon64", "/all"});
    struct Case {
        const char* known;
        const char* unknown;
        int number;
    } cases[] = {{"00:04:0", "00:06:0", kPageMiscKB2X}, {"00:05:0", "00:07:0", kPageMiscKB3X}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unknown);
        run.Select(c.known);
        wxWindow* page = run.frame->Page(c.number);
        regpage::RegisterRows& rows = c.number == kPageMiscKB2X ? static_cast<wxPanelMiscKB2X*>(page)->Rows()
                                                                 : static_cast<wxPanelMiscKB3X*>(page)->Rows();
        ASSERT_GE(rows.Offset(0), 0x40);
        run.Select(c.unknown);
        ASSERT_TRUE(misctest::InNotebook(run, page));
        for (int r = 0; r < rows.RowCount(); ++r) {
            ExpectReset(rows, r);
            Type(page, rows.Entry(r).valueId, "77");
        }
        EXPECT_TRUE(Recorded().empty());
        run.Machine().SetLogging(true);
        run.Machine().ClearLog();
        run.Menu(ID_MENU_SET);
        EXPECT_TRUE(chiptest::BytesWritten(run.Machine(), chiptest::BdfOf(run, run.IndexOf(c.unknown))).empty());
        run.Machine().SetLogging(false);
    }
}
