// Test support for the EEPROM pages in the main window: their boxes found by the offset of the
// field they show, typing as the user types, and what every EEPROM page in view shows.
#pragma once

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "frame_support.h"

namespace eepromboxes {

// The first text box in a window, wherever it stands among its windows.
inline wxTextCtrl* FirstBox(wxWindow* window) {
    if (!window) return nullptr;
    for (wxWindow* child : window->GetChildren()) {
        if (auto* box = dynamic_cast<wxTextCtrl*>(child)) return box;
        if (wxTextCtrl* box = FirstBox(child)) return box;
    }
    return nullptr;
}

// The text box of the field that starts at `offset` on an EEPROM page, in the layout in force.
template <class Page>
wxTextCtrl* BoxAt(frametest::FrameRun& run, int pageNumber, unsigned offset) {
    auto* page = dynamic_cast<Page*>(run.frame->Page(pageNumber));
    if (!page) return nullptr;
    auto fields = page->Fields().CurrentFields();
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].offset == offset)
            if (auto* box = dynamic_cast<wxTextCtrl*>(page->Fields().FieldControl(i))) return box;
    return nullptr;
}

// Types into a box a value it does not show, of as many digits as it shows.
inline void TypeOther(wxTextCtrl* box) {
    ASSERT_TRUE(box);
    std::string value = box->GetValue().Upper().ToStdString();
    ASSERT_FALSE(value.empty());
    value[0] = value[0] == '5' ? 'A' : '5';
    box->ChangeValue(value);
}

inline void CollectShown(wxWindow* window, std::vector<std::string>& values) {
    for (wxWindow* child : window->GetChildren()) {
        if (auto* text = dynamic_cast<wxTextCtrl*>(child)) values.push_back(text->GetValue().Upper().ToStdString());
        else if (auto* check = dynamic_cast<wxCheckBox*>(child)) values.push_back(check->IsChecked() ? "x" : "-");
        else if (auto* combo = dynamic_cast<wxComboBox*>(child)) values.push_back(combo->GetValue().ToStdString());
        else if (auto* choice = dynamic_cast<wxChoice*>(child)) values.push_back(choice->GetStringSelection().ToStdString());
        CollectShown(child, values);
    }
}

// What the EEPROM pages in view show, control by control, in order.
inline std::vector<std::string> EepromValues(frametest::FrameRun& run) {
    std::vector<std::string> values;
    const std::vector<std::string> tabs = run.Tabs();
    const std::vector<wxWindow*> pages = run.Pages();
    for (size_t i = 0; i < pages.size(); ++i)
        if (tabs[i].rfind("EEPROM", 0) == 0) CollectShown(pages[i], values);
    return values;
}

}  // namespace eepromboxes
