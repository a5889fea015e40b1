// Test support for the main window: the real frame created as the program's start creates
// it, over a simulated machine behind the platform, with the debugger lines and the status
// text at each line collected, and helpers that act as the user does (select a list line,
// choose a menu command, answer a file dialog or a question).
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/dispatch.h"
#include "app/file_dialog.h"
#include "app/frame.h"
#include "app/question_dialog.h"
#include "pagekit/page_protocol.h"
#include "app/page_table.h"
#include "controls/gtk_native.h"
#include "controls/hexvalue.h"
#include "eeprom/eeprom.h"
#include "hw/devices.h"
#include "hw/flags.h"
#include "machine/sim_eeprom.h"
#include "machine/sim_machine.h"
#include "platform/platform.h"
#include "support/sim_environment.h"
#include "wait_support.h"

namespace frametest {

// A question that no test answers fails the test and is answered No, where the dialog would
// wait for a user.
inline void AnswerNoQuestion() {
    SetQuestionHook([](const wxString& title, const wxString& question) {
        ADD_FAILURE() << "a question no test answers: " << title << ": " << question;
        return false;
    });
}

inline void ResetProgramState() {
    g_blAll = g_blSu6xEP = g_blNewGen3 = g_blNoEP = false;
    g_blEditEnabled = false;
    if (g_pCfgImage) delete[] g_pCfgImage;
    g_pCfgImage = nullptr;
    g_nCfgSize = 0;
    std::memset(g_ucModifiedWidth, 0, sizeof g_ucModifiedWidth);
    SetFileDialogHook(nullptr);
    AnswerNoQuestion();
}

// The demo machine of the repository, with its own files in stateDir.
inline std::shared_ptr<machine::SimMachine> DemoMachine(const std::string& stateDir) {
    auto m = testsupport::ParseDemoMachine(stateDir);
    return m ? m : std::make_shared<machine::SimMachine>();
}

// The demo machine with faults set on one chip from the start: the chip whose contents file
// is `file` (as "kb23.txt"), and the faults as a JSON object (as R"({"no_take": -1})").
inline std::shared_ptr<machine::SimMachine> DemoWithFault(const std::string& stateDir, const std::string& file,
                                                          const std::string& fault) {
    std::string text = testsupport::DemoMachineText();
    const std::string entry = "\"file\": \"eeprom/" + file + "\", \"initial_file\": \"eeprom/" + file + "\"";
    size_t at = text.find(entry);
    EXPECT_NE(at, std::string::npos) << file;
    if (at != std::string::npos) text.insert(at + entry.size(), ", \"faults\": " + fault);
    return testsupport::ParseDemoMachine(stateDir, text);
}

// The simulated function of a device record.
inline machine::Bdf BdfOf(const DeviceRecord& r) { return {uint8_t(r.ulBus), uint8_t(r.ulDevice), uint8_t(r.ulFunction)}; }

struct Line {
    std::string text;
    std::string status;  // the status text when the line was sent
    bool busy = false;   // whether the busy cursor was shown then
};

class FrameRun {
public:
    explicit FrameRun(std::shared_ptr<machine::SimMachine> machine, std::vector<wxString> arguments = {"quillon64"})
        : env(std::move(machine)) {
        ResetProgramState();
        platform::SetDebugHook([this](const char* line) {
            env.debugLines.emplace_back(line);
            lines.push_back({line, frame && frame->m_pStatusBar ? frame->m_pStatusBar->GetStatusText(0).ToStdString() : "",
                             wxIsBusy()});
        });
        ApplyCommandLineSwitches(arguments);
        frame = CreateMainWindow();
    }
    ~FrameRun() {
        if (frame && !frame->IsBeingDeleted()) frame->Destroy();
        wxTheApp->ProcessIdle();
        frame = nullptr;
        ResetProgramState();
        testsupport::DiscardDriver();
    }

    machine::SimMachine& Machine() { return env.Machine(); }

    int Count() const { return int(frame->m_pListBox->GetCount()); }
    std::string ListLine(int i) const { return frame->m_pListBox->GetString(unsigned(i)).ToStdString(); }
    // The list index of the function at "bb:dd:f" (the list line's start), or -1.
    int IndexOf(const std::string& prefix) const {
        for (int i = 0; i < Count(); ++i)
            if (ListLine(i).rfind(prefix, 0) == 0) return i;
        return -1;
    }
    // Selects a list line as a click does: the list box's selection event.
    void Select(int index) {
        if (index >= 0 && index < Count()) frame->m_pListBox->SetSelection(index);
        wxCommandEvent event(wxEVT_LISTBOX, ID_LISTBOX);
        event.SetInt(index);
        event.SetEventObject(frame->m_pListBox);
        frame->m_pListBox->GetEventHandler()->ProcessEvent(event);
    }
    int Select(const std::string& prefix) {
        int index = IndexOf(prefix);
        EXPECT_GE(index, 0) << prefix << " is not listed";
        if (index >= 0) Select(index);
        return index;
    }
    void Menu(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(event);
    }
    bool Enabled(int id) const { return frame->GetMenuBar()->IsEnabled(id); }
    std::string Status() const { return frame->m_pStatusBar->GetStatusText(0).ToStdString(); }
    void SetStatusForTest(const std::string& text) { frame->m_pStatusBar->SetStatusText(text, 0); }
    // The pages the notebook shows, in order: those with a tab. (The notebook keeps the pages
    // of the functions shown before, hidden, without a tab.)
    std::vector<wxWindow*> Pages() const {
        std::vector<wxWindow*> pages;
        for (size_t i = 0; i < frame->m_pNotebook->GetPageCount(); ++i)
            if (IsVisibleNatively(frame->m_pNotebook->GetPage(i))) pages.push_back(frame->m_pNotebook->GetPage(i));
        return pages;
    }
    // The titles of the tabs the notebook shows, in order.
    std::vector<std::string> Tabs() const {
        std::vector<std::string> tabs;
        for (wxWindow* page : Pages())
            tabs.push_back(frame->m_pNotebook->GetPageText(size_t(frame->m_pNotebook->FindPage(page))).ToStdString());
        return tabs;
    }
    // Brings a page's tab to the front, as a click on the tab does.
    void ShowTab(wxWindow* page) {
        int at = frame->m_pNotebook->FindPage(page);
        EXPECT_NE(at, wxNOT_FOUND);
        if (at != wxNOT_FOUND) frame->m_pNotebook->SetSelection(size_t(at));
    }
    // The pages of a list of page numbers that the program has (classes not yet part of it
    // have no instance).
    std::vector<wxWindow*> Existing(const std::vector<int>& numbers) const {
        std::vector<wxWindow*> pages;
        for (int n : numbers)
            if (frame->Page(n)) pages.push_back(frame->Page(n));
        return pages;
    }
    bool HasLine(const std::string& text) const {
        for (const Line& l : lines)
            if (l.text == text) return true;
        return false;
    }
    std::vector<std::string> LinesStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const Line& l : lines)
            if (l.text.rfind(prefix, 0) == 0) found.push_back(l.text);
        return found;
    }

    testsupport::SimEnvironment env;
    std::vector<Line> lines;
    TessalFrame* frame = nullptr;
};

// Watches a simulated chip's EEPROM controller from the chip's side: every access the machine
// sends to the controller's registers (at each function that has them) first goes to the chip,
// then `seen` is told of it (a read with the value the chip answered), at the moment the chip
// is driven, whatever the program says of it. The chip is put back in its place at the end.
struct ChipAccess {
    bool write = false;
    uint32_t offset = 0;  // the register's dword offset
    uint32_t value = 0;   // what was written, or what the chip answered
};

class ChipWatch {
public:
    ChipWatch(machine::SimMachine& machine, std::shared_ptr<machine::SimEeprom> chip,
              std::function<void(const ChipAccess&)> seen)
        : m_chip(std::move(chip)) {
        auto relay = std::make_shared<Relay>(m_chip, std::move(seen));
        for (const auto& function : machine.Functions())
            for (auto& [offset, model] : function->models)
                if (m_chip && model.get() == static_cast<machine::RegisterModel*>(m_chip.get())) {
                    model = relay;
                    m_replaced.push_back({function.get(), offset});
                }
        EXPECT_FALSE(m_replaced.empty()) << "the chip answers at no register";
    }
    ~ChipWatch() {
        for (const auto& [function, offset] : m_replaced) function->models[offset] = m_chip;
    }
    ChipWatch(const ChipWatch&) = delete;
    ChipWatch& operator=(const ChipWatch&) = delete;

private:
    class Relay : public machine::RegisterModel {
    public:
        Relay(std::shared_ptr<machine::SimEeprom> chip, std::function<void(const ChipAccess&)> seen)
            : m_chip(std::move(chip)), m_seen(std::move(seen)) {}
        uint32_t Read(machine::SimMachine& machine, machine::SimFunction& function, uint32_t offset) override {
            const uint32_t value = static_cast<machine::RegisterModel&>(*m_chip).Read(machine, function, offset);
            m_seen({false, offset, value});
            return value;
        }
        void Write(machine::SimMachine& machine, machine::SimFunction& function, uint32_t offset, uint32_t value,
                   uint32_t byteMask) override {
            static_cast<machine::RegisterModel&>(*m_chip).Write(machine, function, offset, value, byteMask);
            m_seen({true, offset, value});
        }

    private:
        std::shared_ptr<machine::SimEeprom> m_chip;
        std::function<void(const ChipAccess&)> m_seen;
    };

    std::shared_ptr<machine::SimEeprom> m_chip;
    std::vector<std::pair<machine::SimFunction*, uint32_t>> m_replaced;
};

// The controls below the window (not the window itself) that hold a native window: the
// toolkit's walks over the realized windows (the end of every busy cursor visits each one)
// grow with them.
inline int RealizedControlsIn(wxWindow* window) {
    static auto realized = NativeFunction<int (*)(void*)>("gtk_widget_get_realized");
    int found = 0;
    for (wxWindow* child : window->GetChildren())
        found += (realized && realized(child->GetHandle()) ? 1 : 0) + RealizedControlsIn(child);
    return found;
}

// Functions of the demo machine whose page sets differ, each with its pages in notebook order,
// taken in a round that comes back to families shown before (the non-transparent bridge takes
// its two pages in the order opposite to their numbers).
inline const std::vector<std::pair<const char*, std::vector<int>>>& DemoFamilySwitches() {
    const int T0 = kPageType0, T1 = kPageType1, T1N = kPageType1_1, CAP = kPageCapabilities,
              PCIE = kPagePciExpress, AER = kPageAer, VC = kPageVc, EXT = kPageExtended;
    static const std::vector<std::pair<const char*, std::vector<int>>> switches = {
        {"10:00:0", {T1, CAP, PCIE, AER, VC, EXT, kPageMiscGS95, kPageMiscGS95_2, kPageEepromGS95}},
        {"01:00:0", {T0, CAP, PCIE, AER, EXT, kPageMiscSU68}},
        {"11:10:0", {T1N, CAP, PCIE, AER, VC, EXT, kPageMiscGS95, kPageMiscGS95_2, kPageMiscGS95NT2, kPageMiscGS95NT1}},
        {"03:00:0", {T1, CAP, kPageMiscKB2X, kPageEepromKB23}},
        {"10:00:0", {T1, CAP, PCIE, AER, VC, EXT, kPageMiscGS95, kPageMiscGS95_2, kPageEepromGS95}},
        {"11:01:0", {T1, CAP, PCIE, AER, VC, EXT, kPageMiscGS95, kPageMiscGS95_2}},
        {"03:00:0", {T1, CAP, kPageMiscKB2X, kPageEepromKB23}},
    };
    return switches;
}

// Answers the next file dialogs with a path (or a cancel for nullopt), and records titles.
class DialogAnswer {
public:
    explicit DialogAnswer(std::optional<std::string> path) : m_path(std::move(path)) {
        SetFileDialogHook([this](FileDialogKind kind, const wxString& title) -> std::optional<wxString> {
            kinds.push_back(kind);
            titles.push_back(title.ToStdString());
            if (!m_path) return std::nullopt;
            return wxString(*m_path);
        });
    }
    ~DialogAnswer() { SetFileDialogHook(nullptr); }
    std::vector<FileDialogKind> kinds;
    std::vector<std::string> titles;

private:
    std::optional<std::string> m_path;
};

// Answers the next questions Yes (true) or No, and records what they asked.
class QuestionAnswer {
public:
    explicit QuestionAnswer(bool yes) {
        SetQuestionHook([this, yes](const wxString& title, const wxString& question) {
            titles.push_back(title.ToStdString());
            questions.push_back(question.ToStdString());
            return yes;
        });
    }
    ~QuestionAnswer() { AnswerNoQuestion(); }
    std::vector<std::string> titles;
    std::vector<std::string> questions;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace frametest
