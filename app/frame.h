// TessalFrame: the main window. Its construction builds the menus, the splitter with the
// device list and the page notebook, every page, the logo page and the status bar, then
// starts the driver, finds the memory-mapped configuration base and scans the buses.
#pragma once

#include <cstdint>

#include <vector>

#include <wx/bookctrl.h>
#include <wx/frame.h>
#include <wx/event.h>
#include <wx/icon.h>
#include <wx/timer.h>

#include "app/dispatch.h"
#include "app/eeprom_source.h"
#include "app/ids.h"
#include "app/page_table.h"
#include "hw/eeprom_image.h"

class wxListBox;
class wxNotebook;
class wxStatusBar;
class wxPanelLogo;
struct DeviceRecord;

#define SYMBOL_TESSALFRAME_STYLE (wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX | wxRESIZE_BORDER)
#define SYMBOL_TESSALFRAME_SIZE wxSize(830, 550)

class TessalFrame : public wxFrame {
    wxDECLARE_CLASS(TessalFrame);
    wxDECLARE_EVENT_TABLE();

public:
    TessalFrame(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                long style);
    ~TessalFrame() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                long style);
    void CreateControls();
    static wxIcon GetIconResource(const wxString& name);

    // Handlers of the event table.
    void OnSize(wxSizeEvent& event);
    void OnListboxSelected(wxCommandEvent& event);
    void OnNotebookPageChanged(wxBookCtrlEvent& event);
    void OnMenuRescanClick(wxCommandEvent& event);
    void OnMenuLoadEepromFileClick(wxCommandEvent& event);
    void OnMenuSaveEepromFileClick(wxCommandEvent& event);
    void OnMenuSaveRegistersClick(wxCommandEvent& event);
    void OnMenuQuitClick(wxCommandEvent& event);
    void OnMenuRefreshClick(wxCommandEvent& event);
    void OnMenuSetClick(wxCommandEvent& event);
    void OnMenuLoadDefaultContentClick(wxCommandEvent& event);
    void OnMenuClearEpromClick(wxCommandEvent& event);
    void OnMenuReadEepromClick(wxCommandEvent& event);
    void OnMenuProgramEepromClick(wxCommandEvent& event);

    // The page dispatch for the record at `index`; -1 for no selection.
    void ShowDevicePages(int index);
    // Reads the selected function's configuration space again and refills its register pages.
    void RefreshAllRegisters();
    // The status text of a "Program" that a field stopped: it names the field and why.
    static wxString ProgramRefusedText(const CollectResult& result);
    // The status of a command that a field stopped: `what`, the field and why, `outcome`.
    static wxString CollectRefusedText(const wxString& what, const CollectResult& result, const wxString& outcome);

    // The page of a page number (1 to 44), null while its class is not part of the program.
    // A page is built when it is first needed (here); the header and capability pages are
    // built with the window, the others in idle time once it is shown.
    wxPanel* Page(int number);
    // Whether idle time has prepared every page: built it and given it to the notebook, hidden.
    bool PagesPrepared() const;

    wxListBox* m_pListBox;
    wxNotebook* m_pNotebook;
    wxPanel* m_pPages[kPageCount];
    wxStatusBar* m_pStatusBar;
    wxPanelLogo* m_pLogo;
    int m_nNumberOfDevice;
    int m_iSelected;
    uint64_t m_ulMmcfg;
    // Where `ep` came from: set by the read at selection, a successful "Program", "Load
    // EEPROM File", "Load Default Content" and "Clear Content", and told by a selection that
    // shows the EEPROM pages without reading the EEPROM.
    EepromImageSource m_epSource;

private:
    // What a read of the record's EEPROM found, for the caller to take (a selection takes it
    // whatever it is; "Read" only when the read delivered something).
    struct EepromReadResult {
        bool tried = false;   // false: the read was refused, and nothing changed
        bool failed = false;  // it delivered nothing: the image is blank
        bool flashBusy = false;  // a serial flash was busy with an erase or a write
        wxString status;      // what the status bar says of it (blank after a good read)
        EepromImageSource source;
        bool unread[kEepromImageSize] = {};  // the bytes it did not deliver (see m_abUnreadBits)
    };
    // Reads the record's EEPROM into `image` as a selection does (the engine keeps what the
    // read delivered).
    EepromReadResult ReadEeprom(const DeviceRecord& record, uint16_t ulType, unsigned char* image) const;
    // The status of a read that delivered nothing, ending with what the pages show now.
    static wxString ReadFailedText(const EepromReadResult& read, const wxString& pages);
    // Takes what a read found as what the pages show: its image's source and its unread bytes.
    void TakeRead(const EepromReadResult& read);
    // The bits of the EEPROM's content and of what its pages show that the image holds blank
    // only because a read could not deliver them, and that the user has not edited since (one
    // mask a byte): "Program" reads them before it writes, and keeps what the chip holds
    // there. Cleared by whatever fills the pages anew; a loaded file clears the bytes it
    // holds alone.
    uint8_t m_abUnreadBits[kEepromImageSize];
    // Whether the selected function shows EEPROM pages: only then does an EEPROM command act.
    bool ShowsEepromPages() const;
    // The window as at start: its title, the menu items a selection switches on, the status.
    void ShowAsAtStart();
    // Why a selection of the record reads no EEPROM, after "EEPROM not read: ".
    wxString NotReadWhy(const DeviceRecord& record, uint16_t ulType) const;
    // Marks the bytes of the image that the record's EEPROM pages show.
    void MarkEepromBytes(const DeviceRecord& record, bool* bytes) const;
    // Marks, one mask a byte, the bits of the image the record's EEPROM pages mean whatever
    // the chip holds: the user's edits since they last showed an image, and their fixed bytes.
    void MarkMeantBits(const DeviceRecord& record, uint8_t* bits);
    // The listed function of the key (FunctionKeyOf); null where the list has none.
    DeviceRecord* ListedRecord(uint32_t key) const;
    // The status words after whose image the EEPROM pages show: what of it the chip it came
    // from does not hold, or is not known to hold.
    wxString NotHeldBySource() const;
    // The one answer of ShowToolTips, asked right after the first page's constructor.
    bool m_blToolTips;
    bool m_blToolTipsAsked;
    void AskToolTips();

    void Init();
    // Creates the page of a page number as a hidden child of the notebook, with the frame's
    // help text and tooltip; null for a class without a binding.
    wxPanel* BuildPage(int number);
    // The pages are prepared in idle time, a step per idle event, once the window is on the
    // screen and the user has left it alone for kPageBuildingPauseMs: from the moment it is on
    // the screen, and again after each selection (DeferPageBuilding). The pause keeps the work
    // out of the way of a user busy with the window (a key held down in the list selects
    // function after function). A page is built in one step; preparing it (PreparePage) in the
    // next gives it to the notebook, hidden, and has GTK measure it, so that a selection only
    // fills and shows it.
    static constexpr int kPageBuildingPauseMs = 100;
    // The pause: running while the user may still be busy with the window.
    wxTimer m_tmBuildPages;
    bool m_blOnScreen;  // the window has been on the screen (and the first pause begun)
    void DeferPageBuilding();
    void OnBuildPagesTimer(wxTimerEvent& event);
    void OnIdlePreparePages(wxIdleEvent& event);
    void PreparePage(int number);
    int NextUnpreparedPage() const;
    // Gives every hex box in the window the colour of a value the program sets.
    static void GiveHexBoxesTheProgramColour(wxWindow* window);
    bool InNotebook(wxWindow* page) const;
    bool DeviceSelected() const { return m_iSelected >= 0 && m_iSelected < m_nNumberOfDevice; }
    DeviceRecord& Selected() const;
    void SetStatus(const wxString& text);
    // Gives the status bar the whole status as its tooltip while the bar is too narrow for it.
    void ShowStatusWhole();
    void FillDeviceList();
    // The page area the largest page a listed function may show needs (found without building
    // the pages not built yet), and the frame's opening size.
    wxSize PageAreaNeeded();
    void FitToPages();
    void ReadConfigurationImage(const DeviceRecord& record);
    void EnableMenuItem(const wxString& menu, const wxString& label, bool enable);
    // Fills a page of the page set with its fill call.
    void FillDevicePage(int number, const DeviceRecord& record);
    // Fills the pages of a page set, and gives the notebook those it lacks.
    void FillAndPlacePages(const std::vector<int>& set, const DeviceRecord& record);
    // Shows the given pages of the notebook, first and in their order (the first selected),
    // and hides all others.
    void ShowOnlyPages(const std::vector<wxWindow*>& shown);
    // Switches the six EEPROM menu items.
    void EnableEepromMenus(const EepromMenuState& menus);
    // Shows `ep` in the EEPROM pages of the selected device's family, when `condition` holds.
    void ShowEepromPages(bool afterProgram);
    // Collects the pages (page numbers, 0 for none) into the image; refused (with the image
    // unchanged and the field shown) when a field gives no value.
    CollectResult CollectEepromPages(const std::vector<int>& pages, DeviceRecord& record, unsigned char* image);
    // Loads an EEPROM image file into `ep` and shows it, or, when the file cannot be read or
    // is refused, reports it and changes nothing: false then.
    bool LoadEepromImageFile(const wxString& path);
};
