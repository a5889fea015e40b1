// Test support for the "Misc" pages of the GS73, GS73L and GS85 switches through the main
// window: the page of the selected function as the notebook holds it, the demo machine with
// EEPROM controllers that finish each transaction at once, and what every row shows.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include <wx/textctrl.h>

#include "chip_page_support.h"
#include "frame_support.h"
#include "regpage_support.h"

namespace switchtest {

// The page of this number when the notebook holds it under "Misc", else null.
template <class Page>
Page* MiscPage(frametest::FrameRun& run, int number) {
    auto* page = dynamic_cast<Page*>(run.frame->Page(number));
    if (!page) return nullptr;
    std::vector<wxWindow*> pages = run.Pages();
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i] == page) return run.Tabs()[i] == "Misc" ? page : nullptr;
    return nullptr;
}

// The demo machine, its EEPROM controllers taking no time. A command typed into a
// controller's register runs while "Set" writes it; with the demo's timings the refill that
// follows can catch it still busy, and the register then differs from what the function
// holds a moment later. Here every transaction has ended before the refill reads it.
inline std::shared_ptr<machine::SimMachine> DemoMachineWithQuickEeproms(const std::string& stateDir) {
    nlohmann::json description = nlohmann::json::parse(testsupport::DemoMachineText());
    for (nlohmann::json& function : description.at("functions"))
        if (function.contains("eeprom")) {
            function["eeprom"]["read_us"] = 0;
            function["eeprom"]["write_us"] = 0;
        }
    auto m = testsupport::ParseDemoMachine(stateDir, description.dump());
    return m ? m : std::make_shared<machine::SimMachine>();
}

// Selects the list line and reads the image again: the selection read it before it read the
// EEPROM of an upstream port through the controller's registers. Answers the function, or
// nothing when the line is not listed.
inline std::optional<machine::Bdf> SelectAndRefresh(frametest::FrameRun& run, const char* line) {
    int index = run.Select(line);
    if (index < 0) return std::nullopt;
    run.Menu(ID_MENU_REFRESH);
    return chiptest::BdfOf(run, index);
}

// Every row is enabled and shows, beside its offset label (`offsets`, in row order), its
// register as the function holds it: in a box where the row stores its edits, in a read-only
// text elsewhere.
inline void ExpectRowsShowTheFunction(frametest::FrameRun& run, regpage::RegisterRows& rows, const machine::Bdf& bdf,
                                      const char* const* offsets) {
    for (int r = 0; r < rows.RowCount(); ++r) {
        const regpage::Row& row = rows.Entry(r);
        SCOPED_TRACE(row.name);
        EXPECT_EQ(rows.OffsetLabel(r)->GetLabel(), offsets[r]);
        EXPECT_TRUE(regtest::RowEnabled(rows, row.valueId));
        EXPECT_EQ(rows.ValueText(r).ToStdString(),
                  chiptest::Hex(run.Machine().ConfigRead(bdf, uint32_t(rows.Offset(r)), row.readWidth), row.digits));
        EXPECT_EQ(dynamic_cast<wxTextCtrl*>(rows.ValueControl(r)) != nullptr, row.storeWidth != 0);
    }
}

}  // namespace switchtest
