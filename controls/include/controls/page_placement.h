// How the builders of the two page engines place a page's controls. Each builder is written
// once, over a placement:
// - ControlPlacement makes the page: its controls, in its sizers;
// - SizePlacement makes the same sizers with, in place of each control, a spacer of the size
//   that control would ask of its sizer. Its sizer's minimum is the size the page needs,
//   known without building the page (thousands of GTK widgets, tens of milliseconds a page).
//
// A builder sees a control through the few calls of the toolkit's windows that decide its
// size in a sizer, which both kinds of control answer alike: its minimum size as set (-1
// where unset), its best size (which fills the unset parts), its size (which an item added
// with wxFIXED_MINSIZE takes as its minimum), and a static text's label. A sized control
// keeps them by the toolkit's rules; what only GTK knows (how much a label adds to its text's
// extent, a text box's height and frame, the size of a check box, a combo box, a line and a
// group's box) it takes from one sample control of each kind, made as the pages make theirs.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <vector>

#include <wx/arrstr.h>
#include <wx/gdicmn.h>
#include <wx/sizer.h>
#include <wx/string.h>

#include "controls/text_extent.h"

class wxCheckBox;
class wxComboBox;
class wxStaticBox;
class wxStaticLine;
class wxStaticText;
class wxTextCtrl;
class wxWindow;

// Makes a page's controls.
class ControlPlacement {
public:
    static constexpr bool kMakesControls = true;
    using Window = wxWindow;
    using Text = wxStaticText;
    using Box = wxTextCtrl;

    explicit ControlPlacement(wxWindow* page) : m_page(page) {}
    wxWindow* Page() const { return m_page; }
    // The page's sizer (the first sizer a builder opens).
    void SetSizer(wxSizer* sizer);

    // A static text that shows `text` as it stands (an "&" is no mnemonic).
    wxStaticText* Label(wxWindow* parent, wxWindowID id, const wxString& text, const wxSize& size, long style);
    // A text box with a static border: hexadecimal (wxHexTextCtrl) or plain (wxPlainTextCtrl),
    // with its typing limit.
    wxTextCtrl* TextBox(wxWindow* parent, wxWindowID id, bool hex, const wxString& initial, const wxSize& size,
                        unsigned long maxLength);
    wxWindow* CheckBox(wxWindow* parent, wxWindowID id, const wxString& text, const wxSize& size);
    // A read-only combo box with its choices.
    wxWindow* ComboBox(wxWindow* parent, wxWindowID id, const wxSize& size, const wxArrayString& choices);
    // A static line, wxLI_HORIZONTAL or wxLI_VERTICAL.
    wxWindow* Line(wxWindow* parent, long orientation);
    // A group: an empty static box and the vertical sizer around it. The group's controls
    // are made in `*inside`, the box.
    wxSizer* Group(wxWindow* parent, wxWindow** inside);

    void Add(wxSizer* sizer, wxWindow* window, int flags, int border);

    // Text extents in the control's font.
    TextMeasure Measure(const wxWindow* control) const { return TextMeasure(control); }
    // Makes the box at least as large as `digits` of the widest hexadecimal digit need.
    void FitBoxToDigits(wxTextCtrl* box, unsigned digits);

private:
    wxWindow* m_page;
};

// A control of a measuring run: what the control would be to its sizer.
class SizedControl {
public:
    wxSize GetMinSize() const { return m_min; }
    void SetMinSize(const wxSize& size);
    wxSize GetBestSize() const { return m_best; }
    wxSize GetSize() const { return m_size; }
    void SetSize(const wxSize& size) { m_size = size; }
    wxString GetLabelText() const { return m_text; }
    // The minimum size with its unset parts taken from the best size: what a sizer asks.
    wxSize GetEffectiveMinSize() const;

private:
    friend class SizePlacement;
    wxSize m_min = wxDefaultSize, m_best, m_size;
    wxString m_text;
    bool m_box = false;             // a text box (measured in a box's font)
    wxSizerItem* m_item = nullptr;  // the spacer that stands for the control
};

// The sample controls that the sizes of a measuring run come from, one of each kind, made
// in a hidden panel under the pages' notebook as the pages are, and the sizes found so far.
// They live as long as this object.
class SampleControls {
public:
    explicit SampleControls(wxWindow* notebook);
    ~SampleControls();
    SampleControls(const SampleControls&) = delete;
    SampleControls& operator=(const SampleControls&) = delete;

    // A static text's best size for its text.
    wxSize LabelBestSize(const wxString& text);
    // What a text box asks to show `digits` of the widest hexadecimal digit.
    wxSize BoxSizeForDigits(unsigned digits);
    wxSize BoxBestSize() const { return m_boxBest; }
    wxSize CheckBoxBestSize(const wxString& text);
    wxSize ComboBoxBestSize(const wxArrayString& choices);
    wxSize EmptyComboBoxBestSize() const { return m_comboEmptyBest; }
    // A line of wxLI_HORIZONTAL or wxLI_VERTICAL as made: its minimum, best size and size.
    struct Sizes {
        wxSize min, best, size;
    };
    const Sizes& LineSizes(long orientation) const;
    // What a group's box adds around its sizer: above, and on each other side; and the
    // box's best width.
    int GroupTop() const { return m_groupTop; }
    int GroupOther() const { return m_groupOther; }
    int GroupBestWidth() const { return m_groupBestWidth; }

    // Text extents in a label's and in a text box's font.
    TextMeasure& LabelMeasure() { return *m_labelMeasure; }
    TextMeasure& BoxMeasure() { return *m_boxMeasure; }

private:
    wxWindow* m_panel = nullptr;
    wxStaticText* m_label = nullptr;
    wxTextCtrl* m_box = nullptr;
    wxCheckBox* m_check = nullptr;
    wxComboBox* m_combo = nullptr;
    std::unique_ptr<TextMeasure> m_labelMeasure, m_boxMeasure;
    wxSize m_labelDelta, m_labelEmpty, m_boxBest, m_comboEmptyBest;
    Sizes m_horizontal, m_vertical;
    int m_groupTop = 0, m_groupOther = 0, m_groupBestWidth = 0;
    std::map<wxString, wxSize> m_checkBest;
    std::map<std::vector<wxString>, wxSize> m_comboBest;
    std::map<unsigned, wxSize> m_digits;
};

// Makes a page's sizers with sized controls in them; MinSize is the page's size.
class SizePlacement {
public:
    static constexpr bool kMakesControls = false;
    using Window = SizedControl;
    using Text = SizedControl;
    using Box = SizedControl;

    explicit SizePlacement(SampleControls& samples) : m_samples(samples) {}
    SizedControl* Page() const { return nullptr; }
    void SetSizer(wxSizer* sizer) { m_sizer.reset(sizer); }
    // The minimum size of the page's sizer (0 x 0 without one).
    wxSize MinSize() const;

    SizedControl* Label(SizedControl* parent, wxWindowID id, const wxString& text, const wxSize& size, long style);
    SizedControl* TextBox(SizedControl* parent, wxWindowID id, bool hex, const wxString& initial, const wxSize& size,
                          unsigned long maxLength);
    SizedControl* CheckBox(SizedControl* parent, wxWindowID id, const wxString& text, const wxSize& size);
    SizedControl* ComboBox(SizedControl* parent, wxWindowID id, const wxSize& size, const wxArrayString& choices);
    SizedControl* Line(SizedControl* parent, long orientation);
    wxSizer* Group(SizedControl* parent, SizedControl** inside);

    void Add(wxSizer* sizer, SizedControl* control, int flags, int border);

    TextMeasure& Measure(const SizedControl* control);
    void FitBoxToDigits(SizedControl* box, unsigned digits);

private:
    // A control made with `size` whose best size is `best`: the toolkit sets its minimum to
    // the size given and its size to that minimum filled from the best size.
    SizedControl* Make(const wxSize& size, const wxSize& best);

    SampleControls& m_samples;
    std::unique_ptr<wxSizer> m_sizer;
    std::deque<SizedControl> m_controls;
};
