/*
 * Lays out a page's controls in two ways behind one set of calls. ControlPlacement creates the
 * real toolkit windows and adds them to sizers. SizePlacement creates only SizedControl records
 * and adds spacers of their sizes, so a page's minimum size can be found without its windows.
 * SizePlacement takes its best sizes from SampleControls, which builds one sample of each control
 * kind on a panel of its own and caches what they measure by text, choices or digit count. A
 * SizedControl keeps its minimum, best and current size and, once added, its sizer item, so a
 * later change of its minimum reaches the sizer.
 */
#include "controls/page_placement.h"

#include <algorithm>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/panel.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "controls/hextextctrl.h"
#include "controls/limitedtextctrl.h"
#include "controls/plaintextctrl.h"

namespace {

// The minimum size with its unset parts taken from the best size.
wxSize Effective(const wxSize& minimum, const wxSize& best) {
    // Example: a minimum of (-1, 30) with a best size of (50, 20) gives (50, 30); a part that is
    // set wins even when it is smaller than the best.
    return wxSize(minimum.x == wxDefaultCoord ? best.x : minimum.x, minimum.y == wxDefaultCoord ? best.y : minimum.y);
}

// The sizer of a group as wxStaticBoxSizer lays it out: the box's borders around the items,
// and at least as wide as the box itself.
class GroupSizer : public wxBoxSizer {
public:
    // top is the box's border above its items, other the border on each remaining side, boxWidth
    // the box's own best width; SizePlacement::Group takes all three from SampleControls.
    GroupSizer(int top, int other, int boxWidth)
        : wxBoxSizer(wxVERTICAL), m_top(top), m_other(other), m_boxWidth(boxWidth) {}
    // Example: items needing 100 by 40, with top 15, other 5 and box width 80, give max(110, 80) =
    // 110 by 40 + 15 + 5 = 60; items only 60 wide give max(70, 80) = 80.
    wxSize CalcMin() override {
        wxSize size = wxBoxSizer::CalcMin();
        size.x = std::max(size.x + 2 * m_other, m_boxWidth);
        size.y += m_top + m_other;
        return size;
    }

private:
    int m_top, m_other, m_boxWidth;
};

}  // namespace

// ControlPlacement

void ControlPlacement::SetSizer(wxSizer* sizer) { m_page->SetSizer(sizer); }

// The text's mnemonic marks are escaped, so an ampersand in it shows as itself instead of marking
// the next letter.
wxStaticText* ControlPlacement::Label(wxWindow* parent, wxWindowID id, const wxString& text, const wxSize& size,
                                      long style) {
    return new wxStaticText(parent, id, wxControl::EscapeMnemonics(text), wxDefaultPosition, size, style,
                            "staticText");
}

// Both kinds of box derive from wxLimitedTextCtrl, so one SetMaxLength call caps either; hex picks
// the hex box, otherwise the plain one.
wxTextCtrl* ControlPlacement::TextBox(wxWindow* parent, wxWindowID id, bool hex, const wxString& initial,
                                      const wxSize& size, unsigned long maxLength) {
    wxLimitedTextCtrl* box;
    if (hex)
        box = new wxHexTextCtrl(parent, id, initial, wxDefaultPosition, size, wxBORDER_STATIC);
    else
        box = new wxPlainTextCtrl(parent, id, initial, wxDefaultPosition, size, wxBORDER_STATIC);
    box->SetMaxLength(maxLength);
    return box;
}

wxWindow* ControlPlacement::CheckBox(wxWindow* parent, wxWindowID id, const wxString& text, const wxSize& size) {
    return new wxCheckBox(parent, id, text, wxDefaultPosition, size, 0, wxDefaultValidator, "check");
}

wxWindow* ControlPlacement::ComboBox(wxWindow* parent, wxWindowID id, const wxSize& size,
                                     const wxArrayString& choices) {
    // Created empty and read-only, then given the choices one by one in their order.
    auto* combo = new wxComboBox(parent, id, wxEmptyString, wxDefaultPosition, size, 0, nullptr, wxCB_READONLY,
                                 wxDefaultValidator, "comboBox");
    for (const wxString& choice : choices) combo->Append(choice);
    return combo;
}

wxWindow* ControlPlacement::Line(wxWindow* parent, long orientation) {
    return new wxStaticLine(parent, wxID_STATIC, wxDefaultPosition, wxDefaultSize, orientation, "staticLine");
}

// The group box is handed back through inside for the controls that go in the group; the static
// box sizer around it is the group's sizer.
wxSizer* ControlPlacement::Group(wxWindow* parent, wxWindow** inside) {
    auto* box = new wxStaticBox(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, "groupBox");
    *inside = box;
    return new wxStaticBoxSizer(box, wxVERTICAL);
}

// Every control goes in with proportion 0, so a sizer never stretches it along its own direction;
// flags and border pass through unchanged.
void ControlPlacement::Add(wxSizer* sizer, wxWindow* window, int flags, int border) {
    sizer->Add(window, 0, flags, border);
}

// The leading :: reaches the free function of the same name, which this member's name would
// otherwise hide.
void ControlPlacement::FitBoxToDigits(wxTextCtrl* box, unsigned digits) { ::FitBoxToDigits(box, digits); }

// SizedControl

void SizedControl::SetMinSize(const wxSize& size) {
    m_min = size;
    // The new minimum reaches the sizer only once Add has stored the control's item; before that
    // only m_min changes, and Add picks it up.
    if (m_item) m_item->SetMinSize(GetEffectiveMinSize());
}

wxSize SizedControl::GetEffectiveMinSize() const { return Effective(m_min, m_best); }

// SampleControls

SampleControls::SampleControls(wxWindow* notebook) {
    // Every sample control is a child of this panel, so the destructor's Destroy of the panel
    // takes them all with it.
    m_panel = new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxSize(300, -1), wxTAB_TRAVERSAL, "panel");
    const wxString sample = "Xg";
    m_label = new wxStaticText(m_panel, wxID_STATIC, sample, wxDefaultPosition, wxDefaultSize, 0, "staticText");
    m_labelMeasure = std::make_unique<TextMeasure>(m_label);
    // A label's best size is taken as its text's extent plus a fixed margin, measured once here.
    // Example: a best size of 30 by 20 over an extent of 16 by 15 leaves 14 by 5, which
    // LabelBestSize adds to any later extent.
    m_labelDelta = m_label->GetBestSize() - LabelMeasure().Extent(sample);
    m_label->SetLabel(wxEmptyString);
    // The label's cached best size is dropped after its text changes, so GetBestSize measures the
    // empty label afresh.
    m_label->InvalidateBestSize();
    m_labelEmpty = m_label->GetBestSize();

    // This sample hex box stands for every text box SizePlacement sizes, hex or plain: its font
    // and best size are used for all of them.
    m_box = new wxHexTextCtrl(m_panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(16, 16), wxBORDER_STATIC);
    m_boxMeasure = std::make_unique<TextMeasure>(m_box);
    m_boxBest = m_box->GetBestSize();

    m_check = new wxCheckBox(m_panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                             wxDefaultValidator, "check");
    m_combo = new wxComboBox(m_panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                             wxCB_READONLY, wxDefaultValidator, "comboBox");
    // The combo's best size while it has no choices, taken before ComboBoxBestSize gives it any.
    m_comboEmptyBest = m_combo->GetBestSize();

    // Each orientation gets a line of its own, and its minimum, best and current size are kept as
    // they were at creation.
    auto lineSizes = [&](long orientation) {
        auto* line =
            new wxStaticLine(m_panel, wxID_STATIC, wxDefaultPosition, wxDefaultSize, orientation, "staticLine");
        return Sizes{line->GetMinSize(), line->GetBestSize(), line->GetSize()};
    };
    m_horizontal = lineSizes(wxLI_HORIZONTAL);
    m_vertical = lineSizes(wxLI_VERTICAL);

    auto* box = new wxStaticBox(m_panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, "groupBox");
    // These borders and the box's best width are what GroupSizer adds around a group's items.
    box->GetBordersForSizer(&m_groupTop, &m_groupOther);
    m_groupBestWidth = box->GetBestSize().x;
}

SampleControls::~SampleControls() {
    if (m_panel) m_panel->Destroy();
}


wxSize SampleControls::LabelBestSize(const wxString& text) {
    // Empty text skips the measure and answers the empty label's best size taken in the
    // constructor.
    if (text.empty()) return m_labelEmpty;
    return LabelMeasure().Extent(text) + m_labelDelta;
}

wxSize SampleControls::BoxSizeForDigits(unsigned digits) {
    auto found = m_digits.find(digits);
    // Each digit count is measured once through SizeForDigits on the sample box, then answered
    // from m_digits.
    if (found == m_digits.end()) found = m_digits.emplace(digits, SizeForDigits(m_box, digits)).first;
    return found->second;
}

wxSize SampleControls::CheckBoxBestSize(const wxString& text) {
    auto found = m_checkBest.find(text);
    if (found != m_checkBest.end()) return found->second;
    // A label not seen before is set on the sample check box, and its cached best size is dropped
    // so that GetBestSize measures the new label; the answer is kept by label.
    m_check->SetLabel(text);
    m_check->InvalidateBestSize();
    return m_checkBest.emplace(text, m_check->GetBestSize()).first->second;
}

wxSize SampleControls::ComboBoxBestSize(const wxArrayString& choices) {
    // The choices in their order are the key, so the same strings in another order are measured
    // again.
    std::vector<wxString> key(choices.begin(), choices.end());
    auto found = m_comboBest.find(key);
    if (found != m_comboBest.end()) return found->second;
    // Set replaces the sample's choices, so each measure sees only this list.
    m_combo->Set(choices);
    m_combo->InvalidateBestSize();
    return m_comboBest.emplace(std::move(key), m_combo->GetBestSize()).first->second;
}

const SampleControls::Sizes& SampleControls::LineSizes(long orientation) const {
    // Any orientation other than wxLI_VERTICAL answers the horizontal line's sizes.
    return orientation == wxLI_VERTICAL ? m_vertical : m_horizontal;
}

// SizePlacement

wxSize SizePlacement::MinSize() const { return m_sizer ? m_sizer->GetMinSize() : wxSize(0, 0); }

SizedControl* SizePlacement::Make(const wxSize& size, const wxSize& best) {
    SizedControl& control = m_controls.emplace_back();
    control.m_min = size;
    control.m_best = best;
    // m_size starts as the effective minimum; under wxFIXED_MINSIZE, Add makes it the minimum.
    control.m_size = Effective(size, best);
    return &control;
}

SizedControl* SizePlacement::Label(SizedControl*, wxWindowID, const wxString& text, const wxSize& size, long) {
    // Parent, id and style play no part in the size; only the text and the given size do.
    SizedControl* label = Make(size, m_samples.LabelBestSize(text));
    label->m_text = text;
    return label;
}

SizedControl* SizePlacement::TextBox(SizedControl*, wxWindowID, bool, const wxString&, const wxSize& size,
                                     unsigned long maxLength) {
    // Every text box takes the sample hex box's best size, whatever its kind or initial text, and
    // m_box makes Measure use the box's font for it.
    SizedControl* box = Make(size, m_samples.BoxBestSize());
    box->m_box = true;
    // Its typing limit makes a box wide enough for that many digits.
    FitBoxToDigits(box, unsigned(maxLength));
    return box;
}

SizedControl* SizePlacement::CheckBox(SizedControl*, wxWindowID, const wxString& text, const wxSize& size) {
    return Make(size, m_samples.CheckBoxBestSize(text));
}

SizedControl* SizePlacement::ComboBox(SizedControl*, wxWindowID, const wxSize& size, const wxArrayString& choices) {
    // Made empty, then given its choices.
    SizedControl* combo = Make(size, m_samples.EmptyComboBoxBestSize());
    // m_size keeps the empty combo's size, which wxFIXED_MINSIZE in Add turns into its minimum,
    // while the unset parts of its minimum follow the best size with these choices.
    combo->m_best = m_samples.ComboBoxBestSize(choices);
    return combo;
}

SizedControl* SizePlacement::Line(SizedControl*, long orientation) {
    // A line takes all three sizes straight from the sample line of its orientation rather than
    // through Make, so its current size is the sample's own.
    const SampleControls::Sizes& sizes = m_samples.LineSizes(orientation);
    SizedControl& line = m_controls.emplace_back();
    line.m_min = sizes.min;
    line.m_best = sizes.best;
    line.m_size = sizes.size;
    return &line;
}

wxSizer* SizePlacement::Group(SizedControl* parent, SizedControl** inside) {
    *inside = parent;
    return new GroupSizer(m_samples.GroupTop(), m_samples.GroupOther(), m_samples.GroupBestWidth());
}

void SizePlacement::Add(wxSizer* sizer, SizedControl* control, int flags, int border) {
    // As the toolkit does for a window: with wxFIXED_MINSIZE its size now is its minimum.
    if (flags & wxFIXED_MINSIZE) control->m_min = control->m_size;
    wxSize size = control->GetEffectiveMinSize();
    // A spacer of the effective minimum stands in for the window; its item is kept so that a later
    // SetMinSize resizes the spacer.
    control->m_item = sizer->Add(size.x, size.y, 0, flags, border);
}

TextMeasure& SizePlacement::Measure(const SizedControl* control) {
    // Text boxes are measured in the sample box's font; labels, other controls and a null control
    // in the sample label's.
    return control && control->m_box ? m_samples.BoxMeasure() : m_samples.LabelMeasure();
}

void SizePlacement::FitBoxToDigits(SizedControl* box, unsigned digits) {
    // A typing limit of 0 leaves the box's minimum as it is.
    if (!box || digits == 0) return;
    // The current minimum and the sample box's size for that many digits go to FitToDigits; its
    // answer becomes the new minimum and, through SetMinSize, the sizer item's.
    box->SetMinSize(FitToDigits(box->GetMinSize(), m_samples.BoxSizeForDigits(digits)));
}
