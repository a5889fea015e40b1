// The main window on the demo machine: from the start to the window shown (driver, memory-
// mapped base, scan, the header and capability pages, the sizes of the other pages a listed
// function may show, the window mapped), the sizes of all pages found without building them,
// and the selection of a function with 4096 configuration bytes (the whole image read dword
// by dword, the EEPROM read, the pages filled): the same function again and again, two
// functions whose page sets differ in turn, a function selected first thing after the start,
// when its further pages are built, and a function selected first once the window has had
// the idle time in which it prepares its pages (when a person's first click comes), and the
// length of that idle preparation. Needs an X display (run it under xvfb-run).
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/cshelp.h>
#include <wx/init.h>
#include <wx/listbox.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "bench/bench_run.h"
#include "app/frame.h"
#include "pagekit/page_protocol.h"
#include "controls/compact_style.h"
#include "controls/page_placement.h"
#include "hw/devices.h"
#include "hw/flags.h"
#include "machine/sim_machine.h"
#include "platform/platform.h"
#include "support/sim_environment.h"

namespace {

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

struct Demo {
    testsupport::TempDir root, state;
    bool ok = false;
    std::string error;
    Demo() {
        setenv("QUILLON64_MACHINE_STATE", state.Path().c_str(), 1);
        auto m = machine::LoadSimMachine(QUILLON64_SOURCE_DIR "/machines/demo.json", &error);
        if (!m) return;
        platform::Configure(m, root.Path());
        ok = true;
    }
    ~Demo() {
        testsupport::DiscardDriver();
        platform::SimulateProcessExit();
    }
};

// Whether the demo machine is in place; the benchmark is skipped with its error otherwise.
bool Ready(benchmark::State& state, const Demo& demo) {
    if (!demo.ok) state.SkipWithError(demo.error.c_str());
    return demo.ok;
}

void Close(TessalFrame* frame) {
    frame->Destroy();
    wxTheApp->ProcessIdle();
    testsupport::DiscardDriver();
    delete[] g_pCfgImage;
    g_pCfgImage = nullptr;
    g_nCfgSize = 0;
}

// The main window, made and shown on the screen.
TessalFrame* ShownMainWindow() {
    TessalFrame* frame = CreateMainWindow();
    while (!frame->IsShownOnScreen()) wxYield();
    return frame;
}

void StartToWindowShown(benchmark::State& state) {
    Demo demo;
    if (!Ready(state, demo)) return;
    int listed = 0;
    for (auto _ : state) {
        TessalFrame* frame = ShownMainWindow();
        wxYield();
        state.PauseTiming();
        listed = frame->m_nNumberOfDevice;
        Close(frame);
        state.ResumeTiming();
    }
    state.counters["functions listed"] = listed;
}
BENCHMARK(StartToWindowShown)->Unit(benchmark::kMillisecond)->UseRealTime();

// The sizes of all 44 pages found from their tables without building them, as the frame
// finds the sizes of the pages it has not built when it chooses its opening size: the sample
// controls made anew each time (the text extents measured once stay measured, as they do in
// the program).
void MeasureEveryPage(benchmark::State& state) {
    Demo demo;
    if (!Ready(state, demo)) return;
    TessalFrame* frame = CreateMainWindow();
    wxSize largest;
    for (auto _ : state) {
        SampleControls samples(frame->m_pNotebook);
        for (const PageTableRow& row : g_PageTable)
            if (row.binding && row.binding->measure) largest.IncTo(row.binding->measure(samples));
    }
    state.counters["largest page width"] = largest.x;
    state.counters["largest page height"] = largest.y;
    Close(frame);
}
BENCHMARK(MeasureEveryPage)->Unit(benchmark::kMillisecond)->UseRealTime();

// The list index of the function whose list line starts with `at`, or -1.
int IndexOf(TessalFrame* frame, const char* at) {
    for (unsigned i = 0; i < frame->m_pListBox->GetCount(); ++i)
        if (frame->m_pListBox->GetString(i).StartsWith(at)) return int(i);
    return -1;
}

// Selects a list line as a click does, and lets the window draw what it shows.
void Select(TessalFrame* frame, int index) {
    wxCommandEvent event(wxEVT_LISTBOX, ID_LISTBOX);
    event.SetInt(index);
    frame->m_pListBox->GetEventHandler()->ProcessEvent(event);
    wxYield();
}

// Lets the shown window have the idle time in which it prepares its pages; false when it has
// not prepared them all in a generous number of idle rounds.
// The idle time is given as the event loop gives it while nobody touches the window: idle
// events one after another while the window asks for more, a millisecond's wait otherwise.
bool PreparePagesInIdleTime(TessalFrame* frame) {
    while (!frame->IsShownOnScreen()) wxYield();
    for (int round = 0; round < 100000 && !frame->PagesPrepared(); ++round) {
        wxYield();
        if (!wxTheApp->ProcessIdle()) wxMilliSleep(1);
    }
    return frame->PagesPrepared();
}


// Selects the functions in turn, one selection per iteration: one function again and again,
// or functions whose page sets differ.
void SelectFunction(benchmark::State& state, std::vector<const char*> functions) {
    Demo demo;
    if (!Ready(state, demo)) return;
    TessalFrame* frame = CreateMainWindow();
    // Selected as a person selects: in the window on the screen, which has prepared its pages.
    if (!PreparePagesInIdleTime(frame)) {
        state.SkipWithError("the window did not prepare its pages in idle time");
        Close(frame);
        return;
    }
    std::vector<int> indexes;
    for (const char* at : functions) indexes.push_back(IndexOf(frame, at));
    if (std::count(indexes.begin(), indexes.end(), -1)) {
        state.SkipWithError("a function is not listed");
        Close(frame);
        return;
    }
    size_t next = 0;
    for (auto _ : state) {
        Select(frame, indexes[next]);
        next = (next + 1) % indexes.size();
    }
    state.counters["configuration bytes"] = g_nCfgSize;
    Close(frame);
}

// The first selection after the start: right after the window is shown, before the window has
// had idle time (the pages of the function beyond the header and capability pages are built
// then), or once it has had the idle time in which it prepares its pages.
void SelectFirstFunction(benchmark::State& state, const char* at, bool afterIdle) {
    Demo demo;
    if (!Ready(state, demo)) return;
    for (auto _ : state) {
        state.PauseTiming();
        TessalFrame* frame = ShownMainWindow();
        if (afterIdle && !PreparePagesInIdleTime(frame)) {
            state.SkipWithError("the window did not prepare its pages in idle time");
            Close(frame);
            return;
        }
        int index = IndexOf(frame, at);
        state.ResumeTiming();
        if (index >= 0) Select(frame, index);
        state.PauseTiming();
        Close(frame);
        state.ResumeTiming();
        if (index < 0) {
            state.SkipWithError("the function is not listed");
            return;
        }
    }
}
// A GS95 upstream port: 4096 bytes and its serial-flash EEPROM.
BENCHMARK_CAPTURE(SelectFunction, upstream_4096_with_eeprom, {"10:00:0"})->Unit(benchmark::kMillisecond)->UseRealTime();
// A GS95 downstream port: 4096 bytes, no EEPROM read.
BENCHMARK_CAPTURE(SelectFunction, downstream_4096, {"11:01:0"})->Unit(benchmark::kMillisecond)->UseRealTime();
// The GS95 upstream port and the SU68 UART in turn: the header page, the VC page and the chip
// pages of the one's set are not in the other's.
BENCHMARK_CAPTURE(SelectFunction, alternating_page_sets, {"10:00:0", "01:00:0"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// From the window shown to every page built and in the notebook, while nobody touches the
// window: the pause before the first page, then one step per idle event (a person's first
// click waits for the step under way only).
void PrepareEveryPageInIdleTime(benchmark::State& state) {
    Demo demo;
    if (!Ready(state, demo)) return;
    for (auto _ : state) {
        state.PauseTiming();
        TessalFrame* frame = ShownMainWindow();
        state.ResumeTiming();
        bool prepared = PreparePagesInIdleTime(frame);
        state.PauseTiming();
        Close(frame);
        state.ResumeTiming();
        if (!prepared) {
            state.SkipWithError("the window did not prepare its pages in idle time");
            return;
        }
    }
}
BENCHMARK(PrepareEveryPageInIdleTime)->Unit(benchmark::kMillisecond)->UseRealTime();
// The GS95 upstream port selected first thing after the start, and first after idle time.
BENCHMARK_CAPTURE(SelectFirstFunction, upstream_4096_with_eeprom, "10:00:0", false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(SelectFirstFunction, upstream_4096_with_eeprom_after_idle, "10:00:0", true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    const auto output = benchrun::Start(&argc, argv);
    if (!output) return 1;
    // Every entry measures the window: without a display the run would measure nothing.
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "%s: needs an X display (run it under xvfb-run); nothing was measured\n", argv[0]);
        return 1;
    }
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "%s: could not start the toolkit on the display %s; nothing was measured\n", argv[0],
                     display);
        return 1;
    }
    wxHelpProvider::Set(new wxSimpleHelpProvider);
    RegisterImageHandlers();
    InstallCompactEntryStyle();
    const int status = benchrun::RunEntries(*output, argv[0]);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return status;
}
