#include "app/frame.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include <wx/app.h>
#include <wx/display.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include "app/dispatch.h"
#include "app/program_report.h"
#include "pagekit/page_protocol.h"
#include "controls/gtk_native.h"
#include "controls/hextextctrl.h"
#include "controls/logo.h"
#include "controls/page_panel.h"
#include "controls/page_placement.h"
#include "controls/tooltips.h"
#include "eeprom/eeprom.h"
#include "hw/cfgaccess.h"
#include "hw/debug.h"
#include "hw/devices.h"
#include "hw/driver.h"
#include "hw/flags.h"
#include "platform/win32.h"

#include "corvane.xpm"

namespace {

// The EEPROM engine shows the toolkit's busy cursor while it talks to a chip.
class BusyCursorIndicator : public EepromBusyIndicator {
public:
    void Show() override {
        ++m_depth;
        wxBeginBusyCursor();
    }
    void End() override {
        if (m_depth == 0) return;
        --m_depth;
        wxEndBusyCursor();
    }

private:
    int m_depth = 0;
};

BusyCursorIndicator g_busyCursor;

// The device list's width as created, and the least it opens with.
constexpr int kListWidth = 130;

}  // namespace

wxIMPLEMENT_CLASS(TessalFrame, wxFrame);

wxBEGIN_EVENT_TABLE(TessalFrame, wxFrame)
    EVT_SIZE(TessalFrame::OnSize)
    EVT_LISTBOX(ID_LISTBOX, TessalFrame::OnListboxSelected)
    EVT_NOTEBOOK_PAGE_CHANGED(ID_NOTEBOOK, TessalFrame::OnNotebookPageChanged)
    EVT_MENU(ID_MENU_RESCAN, TessalFrame::OnMenuRescanClick)
    EVT_MENU(ID_MENU_LOAD_EEPROM_FILE, TessalFrame::OnMenuLoadEepromFileClick)
    EVT_MENU(ID_MENU_SAVE_EEPROM_FILE, TessalFrame::OnMenuSaveEepromFileClick)
    EVT_MENU(ID_MENU_SAVE_REGISTERS, TessalFrame::OnMenuSaveRegistersClick)
    EVT_MENU(ID_MENU_QUIT, TessalFrame::OnMenuQuitClick)
    EVT_MENU(ID_MENU_REFRESH, TessalFrame::OnMenuRefreshClick)
    EVT_MENU(ID_MENU_SET, TessalFrame::OnMenuSetClick)
    EVT_MENU(ID_MENU_LOAD_DEFAULT_CONTENT, TessalFrame::OnMenuLoadDefaultContentClick)
    EVT_MENU(ID_MENU_CLEAR_EEPROM, TessalFrame::OnMenuClearEpromClick)
    EVT_MENU(ID_MENU_READ_EEPROM, TessalFrame::OnMenuReadEepromClick)
    EVT_MENU(ID_MENU_PROGRAM_EEPROM, TessalFrame::OnMenuProgramEepromClick)
wxEND_EVENT_TABLE()

TessalFrame::TessalFrame(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style) {
    Init();
    Create(parent, id, caption, pos, size, style);
}

TessalFrame::~TessalFrame() {
    SetEepromBusyIndicator(nullptr);
    // The notebook's pages go with the window: it shows no tabs while they go (see
    // ShowNotebookTabs).
    if (m_pNotebook) ShowNotebookTabs(m_pNotebook, false);
}

void TessalFrame::Init() {
    m_pListBox = nullptr;
    m_pNotebook = nullptr;
    std::fill(std::begin(m_pPages), std::end(m_pPages), nullptr);
    m_pStatusBar = nullptr;
    m_pLogo = nullptr;
    m_nNumberOfDevice = 0;
    m_iSelected = -1;
    m_ulMmcfg = 0;
    m_blToolTips = true;
    m_blToolTipsAsked = false;
    m_blOnScreen = false;
    std::fill(std::begin(m_abUnreadBits), std::end(m_abUnreadBits), uint8_t(0));
}

void TessalFrame::AskToolTips() {
    m_blToolTips = ShowToolTips();
    m_blToolTipsAsked = true;
}

bool TessalFrame::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style) {
    Init();
    wxFrame::Create(parent, id, caption, pos, size, style, "frame");
    SetIcon(GetIconResource("corvane"));
    CreateControls();
    Centre(wxBOTH);
    return true;
}

wxIcon TessalFrame::GetIconResource(const wxString& name) {
    if (name == "corvane") return wxIcon(corvane_xpm);
    return wxNullIcon;
}

void TessalFrame::CreateControls() {
    // Menus.
    wxMenuBar* menuBar = new wxMenuBar;
    wxMenu* fileMenu = new wxMenu;
    fileMenu->Append(ID_MENU_RESCAN, _("Rescan devices"), wxEmptyString, wxITEM_NORMAL);
    fileMenu->AppendSeparator();
    fileMenu->Append(ID_MENU_LOAD_EEPROM_FILE, _("Load EEPROM File"), _("Load EEPROM file"), wxITEM_NORMAL);
    fileMenu->Enable(ID_MENU_LOAD_EEPROM_FILE, false);
    fileMenu->Append(ID_MENU_SAVE_EEPROM_FILE, _("Save EEPROM File"), _("Save EEPROM file"), wxITEM_NORMAL);
    fileMenu->Enable(ID_MENU_SAVE_EEPROM_FILE, false);
    fileMenu->AppendSeparator();
    fileMenu->Append(ID_MENU_SAVE_REGISTERS, _("Save Registers"), _("Save registers to a file"), wxITEM_NORMAL);
    fileMenu->AppendSeparator();
    fileMenu->Append(ID_MENU_QUIT, _("Quit"), _("Quit"), wxITEM_NORMAL);
    menuBar->Append(fileMenu, _("File"));
    wxMenu* registersMenu = new wxMenu;
    registersMenu->Append(ID_MENU_REFRESH, _("Refresh"), _("Refresh all registers"), wxITEM_NORMAL);
    registersMenu->Append(ID_MENU_SET, _("Set"), _("Set configuration registers with new values"), wxITEM_NORMAL);
    menuBar->Append(registersMenu, _("Registers"));
    wxMenu* eepromMenu = new wxMenu;
    eepromMenu->Append(ID_MENU_LOAD_DEFAULT_CONTENT, _("Load Default Content"), _("Load EEPROM default values"),
                       wxITEM_NORMAL);
    eepromMenu->Enable(ID_MENU_LOAD_DEFAULT_CONTENT, false);
    eepromMenu->Append(ID_MENU_CLEAR_EEPROM, _("Clear Content"), _("Clear EEPROM content"), wxITEM_NORMAL);
    eepromMenu->Enable(ID_MENU_CLEAR_EEPROM, false);
    eepromMenu->Append(ID_MENU_READ_EEPROM, _("Read"), _("Read EEPROM contents"), wxITEM_NORMAL);
    eepromMenu->Enable(ID_MENU_READ_EEPROM, false);
    eepromMenu->Append(ID_MENU_PROGRAM_EEPROM, _("Program"), _("Program EEPROM"), wxITEM_NORMAL);
    eepromMenu->Enable(ID_MENU_PROGRAM_EEPROM, false);
    menuBar->Append(eepromMenu, _("EEPROM"));
    wxMenu* aboutMenu = new wxMenu;
    aboutMenu->Append(ID_MENU_VERSION, _("Version 3.97"), _("Version 3.97"), wxITEM_NORMAL);
    aboutMenu->Enable(ID_MENU_VERSION, false);
    menuBar->Append(aboutMenu, _("About"));
    SetMenuBar(menuBar);

    // The splitter with the device list and the notebook.
    wxSplitterWindow* splitter = new wxSplitterWindow(this, ID_SPLITTERWINDOW, wxDefaultPosition, wxDefaultSize,
                                                      wxSP_3DBORDER | wxSP_3DSASH | wxNO_BORDER, "splitter");
    wxArrayString placeholder;
    placeholder.Add(_("device 1"));
    m_pListBox = new wxListBox(splitter, ID_LISTBOX, wxDefaultPosition, wxSize(kListWidth, -1), placeholder,
                               wxLB_SINGLE);
    m_pNotebook = new wxNotebook(splitter, ID_NOTEBOOK, wxDefaultPosition, wxSize(300, -1),
                                 wxBK_TOP | wxNO_BORDER);
    // The notebook keeps the pages of other functions hidden: assistive tools are given only
    // the tabs it shows.
    ListOnlyShownPagesToAssistiveTools();

    // The pages, hidden, with the frame's help texts and tooltips: those that the opening size
    // depends on (the header and capability pages) now, each other one when it is first
    // needed (Page) or in idle time once the window is shown, so that the window opens
    // without waiting for thousands of controls.
    for (int number = kPageType0; number <= kPageExtended; ++number) Page(number);
    if (!m_blToolTipsAsked) AskToolTips();
    m_tmBuildPages.SetOwner(this);
    Bind(wxEVT_TIMER, &TessalFrame::OnBuildPagesTimer, this, m_tmBuildPages.GetId());
    Bind(wxEVT_IDLE, &TessalFrame::OnIdlePreparePages, this);

    // The logo page, the notebook's only page until a device is selected.
    m_pLogo = new wxPanelLogo(m_pNotebook, ID_PANEL_LOGO, wxDefaultPosition, wxSize(300, -1), wxTAB_TRAVERSAL);
    m_pLogo->SetHelpText(_("Corvane"));
    if (m_blToolTips) m_pLogo->SetToolTip(_("Corvane"));
    m_pNotebook->AddPage(m_pLogo, _("Corvane"), false);

    splitter->SplitVertically(m_pListBox, m_pNotebook, 50);

    // A status longer than the bar is cut at its end with an ellipsis, and its whole text is
    // the bar's tooltip (ShowStatusWhole): the first words of every status say what happened.
    m_pStatusBar = new wxStatusBar(this, ID_STATUSBAR, wxSTB_SIZEGRIP | wxSTB_ELLIPSIZE_END | wxFULL_REPAINT_ON_RESIZE |
                                                           wxNO_BORDER,
                                   "statusBar");
    m_pStatusBar->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        ShowStatusWhole();
    });
    m_pStatusBar->SetFieldsCount(1);
    SetStatusBar(m_pStatusBar);
    // The splitter fills the client area, now and whenever the frame is resized (OnSize).
    Layout();

    // The hardware.
    SetEepromBusyIndicator(&g_busyCursor);
    g_pDriver = new CDriver("KVRPCI");
    if (g_pDriver) {
        m_ulMmcfg = get_mmcfg();
        OutputDebugStringA("g_pDriver != NULL");
        DebugLine("MCFG = %08x", unsigned(m_ulMmcfg & 0xFFFFFFFFu));
    } else {
        OutputDebugStringA("g_pDriver == NULL");
    }
    m_nNumberOfDevice = ScanDevices(m_ulMmcfg);
    if (m_nNumberOfDevice == 0) OutputDebugStringA("m_nNumberOfDevice == 0");
    FillDeviceList();
    FitToPages();
}

wxPanel* TessalFrame::BuildPage(int number) {
    const PageTableRow& row = PageRow(number);
    if (!row.binding || !row.binding->create) return nullptr;
    wxSize size = row.defaultSize ? wxDefaultSize : wxSize(300, -1);
    wxPanel* page = row.binding->create(m_pNotebook, row.windowId, wxDefaultPosition, size, wxTAB_TRAVERSAL);
    // ShowToolTips is asked once, right after the first page's constructor.
    if (!m_blToolTipsAsked) AskToolTips();
    if (!page) return nullptr;
    if (row.helpText) {
        page->SetHelpText(_(row.helpText));
        if (m_blToolTips) page->SetToolTip(_(row.helpText));
    }
    page->Hide();
    // Built after the window was realized, the page waits outside GTK's tree until the
    // notebook takes it.
    if (IsShown()) TakeOutOfNativeTree(page);
    return page;
}

wxPanel* TessalFrame::Page(int number) {
    if (number < 1 || number > kPageCount) return nullptr;
    wxPanel*& page = m_pPages[number - 1];
    if (!page && m_pNotebook) page = BuildPage(number);
    return page;
}

int TessalFrame::NextUnpreparedPage() const {
    for (const PageTableRow& row : g_PageTable)
        if (row.binding && row.binding->create && !InNotebook(m_pPages[row.number - 1])) return row.number;
    return 0;
}

bool TessalFrame::PagesPrepared() const { return NextUnpreparedPage() == 0; }

bool TessalFrame::InNotebook(wxWindow* page) const {
    return page && m_pNotebook->FindPage(page) != wxNOT_FOUND;
}

void TessalFrame::PreparePage(int number) {
    wxPanel* page = Page(number);
    if (!page || InNotebook(page)) return;
    // Outside GTK's tree (a page built with the window still hangs in it), every hex box takes
    // the colour in which it shows a value the program sets, as its first fill would give it
    // there: in the tree, each box's first colour of its own has GTK restyle the whole window.
    TakeOutOfNativeTree(page);
    GiveHexBoxesTheProgramColour(page);
    // Hidden, after the others: the pages shown stand first (see ShowOnlyPages).
    m_pNotebook->AddPage(page, _(PageRow(number).title), false);
    ShowNotebookPage(page, false);
    MeasureNatively(page);
    // Shown for one layout and hidden again before anything is drawn, the page and its
    // controls take their places in the notebook now: a selection that shows it later finds
    // them placed at the same size and does not place them again.
    LayOutHiddenNotebookPage(page);
}

void TessalFrame::DeferPageBuilding() {
    if (NextUnpreparedPage()) m_tmBuildPages.StartOnce(kPageBuildingPauseMs);
}

void TessalFrame::OnBuildPagesTimer(wxTimerEvent&) { wxWakeUpIdle(); }

void TessalFrame::OnIdlePreparePages(wxIdleEvent& event) {
    event.Skip();
    if (!IsShownOnScreen() || IsBeingDeleted()) return;
    if (!m_blOnScreen) {
        m_blOnScreen = true;
        DeferPageBuilding();
    }
    // One step per idle event once the pause has run out, a page built in one and given to
    // the notebook in the next: each takes up to tens of milliseconds, and the user's clicks
    // and keys, and the drawing, come first.
    if (m_tmBuildPages.IsRunning()) return;
    if (int number = NextUnpreparedPage()) {
        if (m_pPages[number - 1]) PreparePage(number);
        else Page(number);
    }
    if (NextUnpreparedPage()) event.RequestMore();
    else Unbind(wxEVT_IDLE, &TessalFrame::OnIdlePreparePages, this);
}

void TessalFrame::FillDeviceList() {
    m_pListBox->Clear();
    for (int i = 0; i < m_nNumberOfDevice; ++i) m_pListBox->Insert(wxString(g_arrDevices[i].szName), unsigned(i));
}

wxSize TessalFrame::PageAreaNeeded() {
    // The largest page that a listed function may show (and the header and capability pages,
    // which any function may), in the toolkit's font: a page built already gives its sizer's
    // minimum, any other the size its engine finds from its tables without building it (the
    // window is shown before the other pages are built).
    std::vector<bool> mayShow(kPageCount + 1, false);
    for (int number = kPageType0; number <= kPageExtended; ++number) mayShow[size_t(number)] = true;
    for (int i = 0; i < m_nNumberOfDevice; ++i)
        for (int number : PagesItMayShow(g_arrDevices[size_t(i)], g_blNoEP, g_blSu6xEP)) mayShow[size_t(number)] = true;
    std::optional<SampleControls> samples;
    wxSize needed;
    for (int number = 1; number <= kPageCount; ++number) {
        if (!mayShow[size_t(number)]) continue;
        const PageBinding* binding = PageRow(number).binding;
        if (wxPanel* page = m_pPages[number - 1]; page && page->GetSizer()) {
            needed.IncTo(page->GetSizer()->GetMinSize());
        } else if (binding && binding->measure) {
            if (!samples) samples.emplace(m_pNotebook);
            needed.IncTo(binding->measure(*samples));
        }
    }
    return needed;
}

void TessalFrame::FitToPages() {
    // The frame opens at least at the size it was given, and large enough to show every page
    // a listed function may show whole beside the list, within the screen's work area; a page
    // larger than what the screen leaves scrolls. The list is as wide as its lines need, as
    // far as the pages leave room for it (never narrower than it was created), and keeps that
    // width when the frame is resized: the notebook takes what the frame gains or loses.
    auto* splitter = static_cast<wxSplitterWindow*>(m_pListBox->GetParent());
    int display = wxDisplay::GetFromWindow(this);
    wxSize screen = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea().GetSize();
    wxSize decoration = GetSize() - GetClientSize();
    wxSize notebook = m_pNotebook->CalcSizeFromPage(PageAreaNeeded());
    int room = screen.x - decoration.x - splitter->GetSashSize() - notebook.x;
    m_pListBox->InvalidateBestSize();
    int list = std::min(m_pListBox->GetBestSize().x, std::max(room, kListWidth));
    wxSize frame = wxSize(list + splitter->GetSashSize() + notebook.x, notebook.y) + decoration;
    frame.IncTo(GetSize());
    frame.DecTo(screen);
    SetSize(frame);
    splitter->SetSashPosition(list);
}

DeviceRecord& TessalFrame::Selected() const { return g_arrDevices[size_t(m_iSelected)]; }

void TessalFrame::SetStatus(const wxString& text) {
    if (!m_pStatusBar) return;
    m_pStatusBar->SetStatusText(text, 0);
    ShowStatusWhole();
    // The bar draws its text itself: an assistive tool is given the whole of it.
    SetAccessibleName(m_pStatusBar, text.utf8_str());
    // Shown at once: the work that follows blocks the event loop.
    m_pStatusBar->Update();
}

void TessalFrame::ShowStatusWhole() {
    if (!m_pStatusBar) return;
    const wxString text = m_pStatusBar->GetStatusText(0);
    wxRect field;
    const bool cut = m_pStatusBar->GetFieldRect(0, field) && m_pStatusBar->GetTextExtent(text).x > field.width;
    if (cut && m_pStatusBar->GetToolTipText() != text) m_pStatusBar->SetToolTip(text);
    else if (!cut && m_pStatusBar->GetToolTip()) m_pStatusBar->UnsetToolTip();
}

void TessalFrame::OnSize(wxSizeEvent& event) {
    // The frame's own handling lays the splitter out over the new client area, so that the
    // notebook grows and shrinks with the window.
    event.Skip();
}

void TessalFrame::OnNotebookPageChanged(wxBookCtrlEvent&) {}

void TessalFrame::ReadConfigurationImage(const DeviceRecord& record) {
    for (int offset = 0; offset < g_nCfgSize; offset += 4)
        if (!cfg_read(m_ulMmcfg, record.ulBus, record.ulDevice, record.ulFunction, uint32_t(offset), 4,
                      g_pCfgImage + offset))
            std::memset(g_pCfgImage + offset, 0, 4);
}

void TessalFrame::OnListboxSelected(wxCommandEvent& event) {
    // The pages stop taking edits before the image they edit goes away.
    g_blEditEnabled = false;
    if (g_pCfgImage) {
        delete[] g_pCfgImage;
        g_pCfgImage = nullptr;
        g_nCfgSize = 0;
    }
    SetStatus(g_blNoEP ? "Please wait to parse cfg registers..."
                       : "Please wait to parse cfg registers and eeprom content...");
    int index = event.GetInt();
    wxString status(' ', 17);
    if (index >= 0 && index < m_nNumberOfDevice) {
        DeviceRecord& record = g_arrDevices[size_t(index)];
        SetTitle(_("Quillon64") + wxString(record.szName));
        // The records carry 0x100, 0x400 or 0x1000; the image never exceeds the edit map.
        int size = std::min<int>(record.usCfgSize, 4096) & ~3;
        g_nCfgSize = size > 0 ? size : 0x100;
        g_pCfgImage = new unsigned char[size_t(g_nCfgSize)];
        m_iSelected = index;
        ReadConfigurationImage(record);
        bool newGen3 = false;
        uint16_t ulType = EepromTypeOf(record.usDeviceId, &newGen3);
        if (newGen3) g_blNewGen3 = true;
        OutputDebugStringA(g_blNewGen3 ? "it is new gen3 board" : "it is not new gen3 board");
        // Whether the EEPROM was read (or its read tried and failed): a read the engine refuses
        // (no protocol for the chip) leaves the image as it was.
        // What a read of this function did not deliver: nothing yet.
        std::fill(std::begin(m_abUnreadBits), std::end(m_abUnreadBits), uint8_t(0));
        bool readTried = false;
        if (ReadsEepromAtSelection(record, ulType, g_blSu6xEP)) {
            // A read that fails shows a blank image: nothing of a chip selected before.
            const EepromReadResult read = ReadEeprom(record, ulType, ep);
            readTried = read.tried;
            if (readTried) {
                TakeRead(read);
                status = read.status;
            }
        }
        ShowDevicePages(m_iSelected);
        if (!readTried && !EepromPageSet(record, g_blNoEP, g_blSu6xEP).empty())
            status = EepromNotReadText(m_epSource, NotHeldBySource());
    } else {
        // No record: nothing is selected, so no command acts on the freed image.
        m_iSelected = -1;
        ShowDevicePages(-1);
    }
    SetStatus(status);
    // The pages still to be built wait until the user has looked at this function a moment.
    DeferPageBuilding();
}

void TessalFrame::EnableMenuItem(const wxString& menu, const wxString& label, bool enable) {
    wxMenuBar* bar = GetMenuBar();
    if (!bar) return;
    int id = bar->FindMenuItem(menu, label);
    if (id != wxNOT_FOUND) bar->Enable(id, enable);
}

void TessalFrame::EnableEepromMenus(const EepromMenuState& menus) {
    EnableMenuItem(_("File"), _("Load EEPROM File"), menus.loadFile);
    EnableMenuItem(_("File"), _("Save EEPROM File"), menus.saveFile);
    EnableMenuItem(_("EEPROM"), _("Load Default Content"), menus.loadDefault);
    EnableMenuItem(_("EEPROM"), _("Clear Content"), menus.clear);
    EnableMenuItem(_("EEPROM"), _("Read"), menus.read);
    EnableMenuItem(_("EEPROM"), _("Program"), menus.program);
}

void TessalFrame::FillDevicePage(int number, const DeviceRecord& record) {
    wxPanel* page = Page(number);
    const PageBinding* binding = PageRow(number).binding;
    if (!page || !binding) return;
    if (binding->showRegisters) binding->showRegisters(page, record, g_pCfgImage);
    else if (binding->showEEPROM) binding->showEEPROM(page, record, ep);
    // A selection shows each page from its start, whatever an earlier one scrolled it to.
    ScrollToStart(page);
}

TessalFrame::EepromReadResult TessalFrame::ReadEeprom(const DeviceRecord& record, uint16_t ulType,
                                                      unsigned char* image) const {
    // Every byte the EEPROM pages show is read (a serial flash's beyond its count too), so
    // that they show what the chip holds.
    bool shown[sizeof ep];
    MarkEepromBytes(record, shown);
    EepromReadOutcome read = eeprom_read_known(m_ulMmcfg, record.ulBus, record.ulDevice, record.ulFunction, ulType,
                                               image, record.usEepromLength, shown);
    EepromReadResult result;
    result.tried = read.tried;
    result.failed = read.tried && read.failed;
    result.status = wxString(' ', 17);
    if (!read.tried) return result;
    // What the read did not deliver of the EEPROM's content and of what the pages show: the
    // image holds it blank, and "Program" reads it before it writes (a byte beyond the
    // controller's reach is never read).
    const EepromRecord known = eeprom_record();
    const uint32_t reach = std::min<uint32_t>(eeprom_reach(ulType), sizeof ep);
    const bool ofThis = known.Of(FunctionKeyOf(record));
    // (A serial flash's content is what its count announces, which the pages show.)
    const uint32_t content = eeprom_serial_flash(ulType) ? 0 : record.usEepromLength;
    for (uint32_t a = 0; a < sizeof ep; ++a)
        result.unread[a] = (shown[a] || a < content) && a < reach && !(ofThis && known.known[a]);
    // A read that failed leaves a blank image (FFh), never another chip's contents; nothing of
    // the chip is known until a read succeeds.
    result.flashBusy = read.flashBusy;
    if (read.failed) {
        result.source = EepromImageSource::FailedReadOf(record);
        result.status = ReadFailedText(result, "the EEPROM pages show a blank image (FFh)");
        return result;
    }
    result.source = EepromImageSource::ReadFrom(record);
    // A serial flash whose address mode the read could not tell may have been read in the
    // wrong mode: what it gave is shown, and nothing of it is taken as the chip's.
    if (read.modeUnknown) {
        result.status = kFlashModeUnreadText;
    } else if (read.partial) {
        const std::vector<ByteRange> unread =
            ByteRangesWhere(0, sizeof ep, [&](uint32_t a) { return result.unread[a]; });
        result.status = "EEPROM read fail at " + RangeListText(unread) + (read.flashBusy ? " (the flash is busy)" : "") +
                        ": the EEPROM pages show FFh there, not read; \"Program\" reads them before it writes";
    } else if (wxString unreadable = EepromUnreadableText(eeprom_reach(ulType), record.usEepromLength);
               !unreadable.empty()) {
        result.status = unreadable;
    }
    return result;
}

wxString TessalFrame::ReadFailedText(const EepromReadResult& read, const wxString& pages) {
    return wxString("EEPROM read fail: ") +
           (read.flashBusy ? "the flash is busy (an erase or a write has not ended), so nothing was read; " : "") + pages;
}

void TessalFrame::TakeRead(const EepromReadResult& read) {
    m_epSource = read.source;
    for (size_t a = 0; a < sizeof ep; ++a) m_abUnreadBits[a] = read.unread[a] ? 0xFF : 0x00;
}

bool TessalFrame::ShowsEepromPages() const {
    return DeviceSelected() && !EepromPageSet(Selected(), g_blNoEP, g_blSu6xEP).empty();
}

wxString TessalFrame::NotReadWhy(const DeviceRecord& record, uint16_t ulType) const {
    if (g_blNoEP) return "EEPROM access is off (/NOEP)";
    switch (eeprom_read_refusal(ulType, record.ulDevice)) {
    case EepromWriteStop::UartSwitchOff: return "the UART EEPROMs are read only with the /su6xep switch";
    case EepromWriteStop::NotDeviceZero: return "this EEPROM is read through device 0 only";
    case EepromWriteStop::NoProtocol: return "the program has no EEPROM protocol for this function";
    default: break;
    }
    if (!ReadsEepromAtSelection(record, ulType, g_blSu6xEP))
        return "this function is no upstream port, where the EEPROM is read";
    return "the EEPROM length is 0";
}

void TessalFrame::MarkEepromBytes(const DeviceRecord& record, bool* bytes) const {
    std::fill(bytes, bytes + sizeof ep, false);
    for (int number : EepromPageSet(record, g_blNoEP, g_blSu6xEP))
        if (const PageBinding* binding = PageRow(number).binding; binding && binding->markBytes)
            binding->markBytes(record, bytes);
}

void TessalFrame::MarkMeantBits(const DeviceRecord& record, uint8_t* bits) {
    std::fill(bits, bits + sizeof ep, uint8_t(0));
    for (int number : EepromPageSet(record, g_blNoEP, g_blSu6xEP)) {
        const PageBinding* binding = PageRow(number).binding;
        wxPanel* page = Page(number);
        if (page && binding && binding->markMeantBits) binding->markMeantBits(page, record, bits);
    }
}

DeviceRecord* TessalFrame::ListedRecord(uint32_t key) const {
    for (int i = 0; i < m_nNumberOfDevice; ++i) {
        DeviceRecord& record = g_arrDevices[size_t(i)];
        if (FunctionKeyOf(record) == key) return &record;
    }
    return nullptr;
}

wxString TessalFrame::NotHeldBySource() const {
    const uint32_t chip = m_epSource.Chip();
    if (chip == EepromImageSource::kNoFunction || !DeviceSelected()) return wxString();
    // The bytes of that chip's image: those its EEPROM pages show (those in view where the
    // list no longer has it), as far as its controller reaches them.
    const DeviceRecord* listed = ListedRecord(chip);
    const DeviceRecord& record = listed ? *listed : Selected();
    bool compared[sizeof ep];
    MarkEepromBytes(record, compared);
    const uint32_t reach = eeprom_reach(EepromTypeOf(record.usDeviceId));
    std::fill(compared + std::min<size_t>(reach, sizeof ep), compared + sizeof ep, false);
    const EepromRecord known = eeprom_record();
    return NotHeldText(ep, known.Of(chip) ? &known : nullptr, compared);
}

void TessalFrame::GiveHexBoxesTheProgramColour(wxWindow* window) {
    for (wxWindow* child : window->GetChildren()) {
        // The colour wxHexTextCtrl shows a value the program sets in.
        if (dynamic_cast<wxHexTextCtrl*>(child)) child->SetForegroundColour(*wxBLACK);
        GiveHexBoxesTheProgramColour(child);
    }
}

void TessalFrame::FillAndPlacePages(const std::vector<int>& set, const DeviceRecord& record) {
    // A page the notebook has is filled where it stands (ShowOnlyPages puts the set's pages
    // in order). A page the notebook lacks (idle time has not prepared it yet) is filled, then
    // given to the notebook, hidden, after the others: outside GTK's tree, a page takes its
    // values (and the colour of a value the program sets) at a fraction of the cost of a page
    // in it.
    for (int number : set) {
        wxPanel* page = Page(number);
        if (InNotebook(page)) {
            FillDevicePage(number, record);
            continue;
        }
        TakeOutOfNativeTree(page);
        FillDevicePage(number, record);
        m_pNotebook->AddPage(page, _(PageRow(number).title), false);
    }
}

void TessalFrame::ShowOnlyPages(const std::vector<wxWindow*>& shown) {
    // The shown pages stand first, in their order, the hidden ones after them: the notebook's
    // place of a tab is then its place among the tabs shown, the place GTK's accessibility
    // layer gives an assistive tool (see ListOnlyShownPagesToAssistiveTools) and the one its
    // own focus tracking takes for the page in front. Moved, a page keeps its controls.
    for (size_t i = 0; i < shown.size(); ++i) MoveNotebookPage(m_pNotebook, shown[i], i);
    // The first page is shown and selected before the others go, so that GTK never passes
    // the selection on to a page that is about to go (and maps it on the way).
    if (!shown.empty()) {
        ShowNotebookPage(shown.front(), true);
        int first = m_pNotebook->FindPage(shown.front());
        if (first != wxNOT_FOUND && m_pNotebook->GetSelection() != first) m_pNotebook->ChangeSelection(size_t(first));
    }
    for (wxWindow* page : shown) ShowNotebookPage(page, true);
    auto hide = [&](wxWindow* page) {
        if (page && InNotebook(page) && std::find(shown.begin(), shown.end(), page) == shown.end())
            ShowNotebookPage(page, false);
    };
    for (wxPanel* page : m_pPages) hide(page);
    hide(m_pLogo);
}

void TessalFrame::ShowDevicePages(int index) {
    g_blEditEnabled = false;
    if (index < 0 || index >= m_nNumberOfDevice) {
        ShowOnlyPages({});
        return;
    }

    EnableMenuItem(_("File"), _("Save Registers"), true);
    EnableMenuItem(_("Registers"), _("Refresh"), true);
    EnableMenuItem(_("Registers"), _("Set"), true);
    std::memset(g_ucModifiedWidth, 0, sizeof g_ucModifiedWidth);
    EnableEepromMenus(g_blNoEP ? EepromMenuState() : EepromMenuStates(g_arrDevices[size_t(index)], g_blNoEP, g_blSu6xEP));

    // The page set, in order: the register pages, then the EEPROM pages.
    const DeviceRecord& record = g_arrDevices[size_t(index)];
    std::vector<int> numbers = RegisterPageSet(record, g_pCfgImage, g_nCfgSize);
    for (int number : EepromPageSet(record, g_blNoEP, g_blSu6xEP)) numbers.push_back(number);
    std::vector<int> set;
    std::vector<wxWindow*> pages;  // the set's pages, in its order
    for (int number : numbers)
        if (Page(number) && PageRow(number).binding) {
            set.push_back(number);
            pages.push_back(Page(number));
        }

    // The notebook ends up showing exactly the page set, each page filled, its first page
    // selected. It keeps every page it was once given: a page outside the set is hidden, and
    // GTK shows no tab for it and lets neither the keyboard nor a click reach it. Taking a page
    // out of the notebook and putting it back would cost the toolkit its every control (taken
    // down, then made, styled, measured and laid out again); hiding and showing it keeps them.
    // The pages are shown once they are filled.
    FillAndPlacePages(set, record);
    ShowOnlyPages(pages);

    m_pNotebook->Refresh(true);
    LayOutNow(m_pNotebook);
    g_blEditEnabled = true;
}

void TessalFrame::RefreshAllRegisters() {
    if (!DeviceSelected() || !g_pCfgImage) return;
    const DeviceRecord& record = Selected();
    ReadConfigurationImage(record);
    g_blEditEnabled = false;
    std::memset(g_ucModifiedWidth, 0, sizeof g_ucModifiedWidth);
    for (int number : RegisterPageSet(record, g_pCfgImage, g_nCfgSize, true)) {
        const PageBinding* binding = PageRow(number).binding;
        wxPanel* page = Page(number);
        if (page && binding && binding->showRegisters) binding->showRegisters(page, record, g_pCfgImage);
    }
    m_pNotebook->Refresh(true);
    g_blEditEnabled = true;
}

void TessalFrame::OnMenuRefreshClick(wxCommandEvent&) { RefreshAllRegisters(); }

void TessalFrame::OnMenuSetClick(wxCommandEvent&) {
    if (DeviceSelected() && g_pCfgImage) {
        const DeviceRecord& record = Selected();
        int end = std::min(g_nCfgSize, 4096);
        for (int i = 0; i < end;) {
            unsigned width = g_ucModifiedWidth[i];
            if (width == 0) {
                ++i;
                continue;
            }
            // A register is written only whole, inside the image and as recorded: its w
            // entries all hold w.
            bool whole = width <= 4 && i + int(width) <= end;
            for (unsigned k = 1; whole && k < width; ++k) whole = g_ucModifiedWidth[i + int(k)] == width;
            if (!whole) {
                ++i;
                continue;
            }
            DebugLine("OnMenuSetClick, iIndex=%lx, data=%lx", static_cast<unsigned long>(i),
                  static_cast<unsigned long>(g_pCfgImage[i]));
            cfg_write(m_ulMmcfg, record.ulBus, record.ulDevice, record.ulFunction, uint32_t(i), width, g_pCfgImage + i);
            uint32_t readBack = 0;
            cfg_read(m_ulMmcfg, record.ulBus, record.ulDevice, record.ulFunction, uint32_t(i), 4, &readBack);
            DebugLine("write, and read back=%lx", static_cast<unsigned long>(readBack));
            i += int(width);
        }
    }
    RefreshAllRegisters();
}

void TessalFrame::OnMenuRescanClick(wxCommandEvent&) {
    // The functions listed anew may not be the ones read before: what the program knows of a
    // chip comes again from a read of it.
    eeprom_forget();
    std::fill(std::begin(m_abUnreadBits), std::end(m_abUnreadBits), uint8_t(0));
    m_nNumberOfDevice = ScanDevices(m_ulMmcfg);
    FillDeviceList();
    g_blEditEnabled = false;
    m_iSelected = -1;
    ShowOnlyPages({m_pLogo});
    LayOutNow(m_pNotebook);
    // Nothing is selected: nothing names, and no command offers to act on, a function
    // selected before.
    ShowAsAtStart();
    g_blEditEnabled = true;
}

void TessalFrame::ShowAsAtStart() {
    SetTitle(_("Quillon64"));
    EnableEepromMenus(EepromMenuState());
    SetStatus(wxString());
}

void TessalFrame::OnMenuQuitClick(wxCommandEvent&) {
    g_blEditEnabled = false;
    if (g_pCfgImage) {
        delete[] g_pCfgImage;
        g_pCfgImage = nullptr;
        g_nCfgSize = 0;
    }
    Close(false);
}
