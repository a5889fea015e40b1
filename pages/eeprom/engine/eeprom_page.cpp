#include "pages/eeprom/engine/eeprom_page.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string_view>

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "controls/limitedtextctrl.h"
#include "controls/page_placement.h"
#include "controls/text_extent.h"
#include "controls/tooltips.h"
#include "pages/eeprom/engine/hex_strict.h"

namespace eepage {

uint32_t ReadField(const unsigned char* image, unsigned offset, unsigned width) {
    uint32_t value = 0;
    for (unsigned i = width; i-- > 0;) value = (value << 8) | image[offset + i];
    return value;
}

void WriteField(unsigned char* image, unsigned offset, unsigned width, uint32_t value) {
    for (unsigned i = 0; i < width; ++i) image[offset + i] = uint8_t(value >> (8 * i));
}

namespace {

int Or(int value, int fallback) { return value == kDefault ? fallback : value; }

const int kRowFlags = wxLEFT | wxRIGHT | wxTOP;
const int kLabelFlags = wxLEFT | wxRIGHT;
const int kBoxFlags = wxFIXED_MINSIZE | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT;
const int kLineFlags = wxEXPAND | wxLEFT | wxRIGHT;

// A stated width is a minimum: under this toolkit's font a text may need more, and a label,
// check box or combo box then grows to show all of it (a static text would otherwise wrap
// into lines it has no height for, a check box or combo box would cut its text).
template <class Window>
void AtLeastItsText(Window* window, int width) {
    if (width <= 0) return;
    int needed = window->GetBestSize().x;  // a static text's best size is its unwrapped text
    if (needed > width) window->SetMinSize(wxSize(needed, -1));
}

// A label's text as the page shows it: a single or doubled ampersand shows as one (the
// toolkit would take a single one for a mnemonic and hide it).
wxString LabelText(const char* text) {
    if (!text || !*text) return wxString();
    wxString label = wxGetTranslation(text);
    label.Replace("&&", "&");
    return label;
}

template <class Place>
typename Place::Text* MakeLabel(Place& place, typename Place::Window* parent, const char* text, int width,
                                long style) {
    auto* label = place.Label(parent, wxID_STATIC, LabelText(text), wxSize(width, -1), style);
    AtLeastItsText(label, width);
    return label;
}

// The flags of an item for a box sizer, without the alignment bits that the sizer ignores
// (and that the toolkit asserts on): alignment along the sizer's own direction, and any
// alignment of an item that expands across it.
int SizerFlags(wxSizer* sizer, int flags) {
    auto* box = dynamic_cast<wxBoxSizer*>(sizer);
    if (!box) return flags;
    const int alongVertical = wxALIGN_BOTTOM | wxALIGN_CENTER_VERTICAL;
    const int alongHorizontal = wxALIGN_RIGHT | wxALIGN_CENTER_HORIZONTAL;
    bool vertical = box->GetOrientation() == wxVERTICAL;
    flags &= ~(vertical ? alongVertical : alongHorizontal);
    if (flags & wxEXPAND) flags &= ~(vertical ? alongHorizontal : alongVertical);
    return flags;
}

void AddTo(wxSizer* sizer, wxSizer* item, int flags, int border) { sizer->Add(item, 0, SizerFlags(sizer, flags), border); }

template <class Place>
void AddTo(Place& place, wxSizer* sizer, typename Place::Window* item, int flags, int border) {
    place.Add(sizer, item, SizerFlags(sizer, flags), border);
}

bool IsTextKind(Kind kind) { return kind == Kind::Hex || kind == Kind::Plain; }

// The pixels that an item's border adds across a row: on its left and on its right.
int Across(int flags, int border) { return ((flags & wxLEFT) ? border : 0) + ((flags & wxRIGHT) ? border : 0); }

// The width a static text's longest line needs in its font.
template <class Place>
int TextWidth(Place& place, typename Place::Text* label) {
    int widest = place.Measure(label).WidestLine(label->GetLabelText());
    return widest > 0 ? widest + 2 : 0;
}

// Labels that the tables give one width keep one width, wide enough for the longest of their
// texts in the toolkit's font: the boxes beside them stay in line. A grid's labels, which the
// grid widens further to line its columns up, take it only with `grids` (when the page is
// built; a page laid out anew keeps its grids, whose texts stay).
template <class Place>
void SizeLabelsByWidth(Place& place, const std::vector<SizedLabel<typename Place::Text>>& labels, bool grids) {
    std::map<int, int> widest;
    for (const auto& sized : labels)
        widest[sized.width] = std::max({widest[sized.width], sized.width, TextWidth(place, sized.label)});
    for (const auto& sized : labels)
        if (grids || !sized.inGrid) sized.label->SetMinSize(wxSize(widest[sized.width], sized.label->GetMinSize().y));
}

template <class Window>
void WidenTo(Window* window, int width) {
    wxSize minimum = window->GetMinSize();
    if (minimum.x < width) window->SetMinSize(wxSize(width, minimum.y));
}

// The controls of one built grid, for lining its columns up under their headings.
template <class Place>
struct GridCells {
    using Text = typename Place::Text;
    using Window = typename Place::Window;
    const Grid* grid = nullptr;
    Text* corner = nullptr;  // the empty cell before the headings
    std::vector<Text*> headings;
    struct Line {
        const GridRow* row;
        Text* label;
        std::vector<Window*> boxes;
        std::vector<Text*> spacers;  // by port; a null spacer where none follows
    };
    std::vector<Line> lines;
};

// The toolkit's boxes can be wider than the tables' pixel sizes, and a box of two digits grows
// more than its share: every port column takes the width of the widest, a spacer (or, where
// none, the box) taking up the difference, and each heading that width, so that the boxes of
// one port stand in one column under its heading, as the tables' sizes line them up.
template <class Place>
void AlignGridColumns(const GridCells<Place>& cells) {
    using Line = typename GridCells<Place>::Line;
    const Grid& grid = *cells.grid;
    const int boxEdge = Across(grid.boxFlags, grid.boxBorder);
    const int headingEdge = Across(grid.headingFlags, grid.headingBorder);
    auto spacerEdge = [&](const Line& line) {
        return Across(Or(line.row->spacerFlags, grid.spacerFlags), grid.spacerBorder);
    };
    auto cellWidth = [&](const Line& line, size_t p) {
        int width = line.boxes[p]->GetMinSize().x + boxEdge;
        if (line.spacers[p]) width += line.spacers[p]->GetMinSize().x + spacerEdge(line);
        return width;
    };
    int step = 0;
    for (auto* heading : cells.headings) step = std::max(step, heading->GetMinSize().x + headingEdge);
    for (const Line& line : cells.lines)
        for (size_t p = 0; p < line.boxes.size(); ++p) step = std::max(step, cellWidth(line, p));
    for (const Line& line : cells.lines)
        for (size_t p = 0; p + 1 < line.boxes.size(); ++p) {
            int more = step - cellWidth(line, p);
            if (line.spacers[p])
                WidenTo(line.spacers[p], line.spacers[p]->GetMinSize().x + more);
            else
                WidenTo(line.boxes[p], line.boxes[p]->GetMinSize().x + more);
        }
    for (auto* heading : cells.headings) WidenTo(heading, step - headingEdge);
    // The empty cell as wide as a row's label with its border.
    if (cells.corner && !cells.lines.empty()) {
        const Line& first = cells.lines.front();
        WidenTo(cells.corner, first.label->GetMinSize().x +
                                  Across(Or(first.row->labelFlags, grid.labelFlags), grid.labelBorder) - headingEdge);
    }
}

unsigned FieldDigits(const Field& field) { return field.digits ? field.digits : 2u * field.width; }

// The choice a combo box shows for a byte: the first whose `match` bits of the byte equal its
// own; wxNOT_FOUND when none does.
int ChoiceOf(std::span<const Choice> choices, uint8_t byte) {
    for (size_t i = 0; i < choices.size(); ++i)
        if ((byte & choices[i].match) == (choices[i].value & choices[i].match)) return int(i);
    return wxNOT_FOUND;
}

// The bits of a byte that a combo box stands for: those its choices match and set.
uint8_t ChoiceBits(std::span<const Choice> choices) {
    uint8_t bits = 0;
    for (const Choice& choice : choices) bits = uint8_t(bits | choice.match | choice.value);
    return bits;
}

// The entry of a combo box whose bits hold a value none of its choices stands for: the value
// as it is, and where it lies ("Code 4 (bits 4:1)").
wxString OtherChoiceText(std::span<const Choice> choices, uint8_t byte) {
    const uint8_t bits = ChoiceBits(choices);
    if (bits == 0) return wxString();
    unsigned low = 0, high = 7;
    while (!((bits >> low) & 1)) ++low;
    while (!((bits >> high) & 1)) --high;
    const unsigned code = unsigned(byte & bits) >> low;
    if (low == high) return wxString::Format(_("Code %u (bit %u)"), code, low);
    return wxString::Format(_("Code %u (bits %u:%u)"), code, high, low);
}

// The longest entry a combo box may show for a value none of its choices stands for; empty
// when a choice stands for every value.
wxString WidestOtherChoiceText(std::span<const Choice> choices) {
    wxString widest;
    for (unsigned byte = 0; byte < 256; ++byte) {
        if (ChoiceOf(choices, uint8_t(byte)) != wxNOT_FOUND) continue;
        const wxString text = OtherChoiceText(choices, uint8_t(byte));
        if (text.length() > widest.length()) widest = text;
    }
    return widest;
}

// A field's text box always takes the widest text its field can show.
unsigned long TypingLimit(const Field& field) { return std::max<unsigned long>(FieldDigits(field), 2ul * field.width); }

int BoxPixels(const Field& field) { return field.boxWidth > 0 ? field.boxWidth : int(8 * FieldDigits(field)); }

}  // namespace

int EepromPage::PickedLayout(const PageSpec& spec) {
    if (spec.variants.empty() || !spec.variant) return -1;
    int index = spec.variant();
    if (index >= 0 && size_t(index) < spec.variants.size() && spec.variants[size_t(index)].size() == spec.fields.size())
        return index;
    return -1;
}

void EepromPage::MarkPageBytes(const PageSpec& spec, uint16_t deviceId, bool* bytes) {
    auto mark = [bytes](unsigned offset, unsigned width) {
        for (unsigned a = offset; a < offset + width && a < kEepromImageSize; ++a) bytes[a] = true;
    };
    const int layout = PickedLayout(spec);
    for (const Field& field : layout >= 0 ? spec.variants[size_t(layout)] : spec.fields)
        mark(field.offset, IsTextKind(field.kind) ? field.width : 1);
    for (const Grid& grid : spec.grids) {
        const int live = grid.livePorts ? grid.livePorts(deviceId) : grid.ports;
        for (const GridRow& row : grid.rows)
            for (int p = 0; p < live && p < kMaxPorts; ++p)
                if (row.offsets[size_t(p)] != kNoField) mark(row.offsets[size_t(p)], row.width);
    }
    for (const FixedBytes& fixed : spec.fixed) mark(fixed.offset, fixed.count);
}

std::span<const Field> EepromPage::CurrentFields() const {
    return m_layout >= 0 ? m_spec->variants[size_t(m_layout)] : m_spec->fields;
}

EepromPage::Value EepromPage::ValueOf(const Slot& slot) const {
    Value value;
    if (slot.field >= 0) {
        const Field& field = CurrentFields()[size_t(slot.field)];
        value.hasField = true;
        value.kind = field.kind;
        value.offset = field.offset;
        value.width = field.width;
        value.showDigits = field.showDigits ? field.showDigits : uint8_t(2 * field.width);
        value.bit = field.bit;
        value.choices = field.choices;
    } else {
        const Grid& grid = m_spec->grids[size_t(slot.grid)];
        const GridRow& row = grid.rows[size_t(slot.row)];
        value.kind = grid.kind;
        value.offset = row.offsets[size_t(slot.port)];
        value.hasField = value.offset != kNoField;
        value.width = row.width;
        value.showDigits = uint8_t(2 * row.width);
    }
    // A field must lie inside the image, and a layout chosen later must keep the kind of
    // control of each field; a table that says otherwise shows and writes nothing.
    if (value.hasField && (value.width < 1 || value.width > 4 || value.offset + value.width > kEepromImageSize)) {
        wxFAIL_MSG("an EEPROM page field lies outside the image");
        value.hasField = false;
    }
    bool sameControl = IsTextKind(value.kind) ? IsTextKind(slot.builtKind) : value.kind == slot.builtKind;
    if (value.hasField && !sameControl) {
        wxFAIL_MSG("an EEPROM page layout changes the kind of a field's control");
        value.hasField = false;
    }
    return value;
}

std::vector<int> EepromPage::LivePorts(uint16_t deviceId) const {
    std::vector<int> live(m_spec->grids.size());
    for (size_t g = 0; g < live.size(); ++g)
        live[g] = m_spec->grids[g].livePorts ? m_spec->grids[g].livePorts(deviceId) : m_spec->grids[g].ports;
    return live;
}

bool EepromPage::IsLive(const Slot& slot, int livePorts[]) const {
    return slot.grid < 0 || slot.port < livePorts[slot.grid];
}

void EepromPage::Build(wxPanel* panel, const PageSpec& spec) {
    m_panel = panel;
    if (spec.caption) {
        panel->SetHelpText(wxGetTranslation(spec.caption));
        if (spec.tooltip && ShowToolTips()) panel->SetToolTip(wxGetTranslation(spec.caption));
    }
    ControlPlacement place(panel);
    Lay(place, panel, spec, PickedLayout(spec));
    WatchEdits();
    if (spec.laidOut) spec.laidOut(m_layout);
}

void EepromPage::WatchEdits() {
    for (size_t i = 0; i < m_slots.size(); ++i) {
        wxWindow* control = m_slots[i].control;
        if (!control) continue;
        // (A show's own change is forgotten once the show has set the value.)
        auto edited = [this, i](wxCommandEvent& event) {
            m_slots[i].edited = true;
            event.Skip();
        };
        switch (m_slots[i].builtKind) {
        case Kind::Hex:
        case Kind::Plain: control->Bind(wxEVT_TEXT, edited); break;
        case Kind::Check: control->Bind(wxEVT_CHECKBOX, edited); break;
        case Kind::Choice: control->Bind(wxEVT_COMBOBOX, edited); break;
        }
    }
}

bool EepromPage::EditedByUser(const Slot& slot) const {
    if (slot.edited) return true;
    // A value nobody showed is the user's too, whatever put it there.
    switch (slot.builtKind) {
    case Kind::Hex:
    case Kind::Plain: return static_cast<wxTextCtrl*>(slot.control)->GetValue() != slot.shownText;
    case Kind::Check: return static_cast<wxCheckBox*>(slot.control)->GetValue() != slot.shownCheck;
    case Kind::Choice: return static_cast<wxComboBox*>(slot.control)->GetSelection() != slot.shownChoice;
    }
    return false;
}

void EepromPage::MarkMeantBits(uint16_t deviceId, uint8_t* bits) const {
    for (size_t a = 0; a < kEepromImageSize; ++a) bits[a] |= m_userBits[a];
    std::vector<int> live = LivePorts(deviceId);
    for (const Slot& slot : m_slots) {
        const Value value = ValueOf(slot);
        if (!value.hasField || !slot.control || !IsLive(slot, live.data()) || !EditedByUser(slot)) continue;
        switch (value.kind) {
        case Kind::Hex:
        case Kind::Plain:
            for (unsigned i = 0; i < value.width && value.offset + i < kEepromImageSize; ++i) bits[value.offset + i] = 0xFF;
            break;
        case Kind::Check: bits[value.offset] |= uint8_t(1u << value.bit); break;
        case Kind::Choice: bits[value.offset] |= ChoiceBits(value.choices); break;
        }
    }
    for (const FixedBytes& fixed : m_spec->fixed)
        for (unsigned i = 0; i < fixed.count && fixed.offset + i < kEepromImageSize; ++i) bits[fixed.offset + i] = 0xFF;
}

wxSize EepromPage::Measure(const PageSpec& spec, int layout, SampleControls& samples) {
    EepromPage measured;
    SizePlacement place(samples);
    measured.Lay(place, place.Page(), spec, layout);
    return place.MinSize();
}

int EepromPage::LayoutCount(const PageSpec& spec) {
    return spec.variants.empty() || !spec.variant ? 1 : int(spec.variants.size());
}

wxSize EepromPage::MeasureLargest(const PageSpec& spec, SampleControls& samples) {
    if (LayoutCount(spec) == 1) return Measure(spec, -1, samples);
    wxSize largest;
    for (int layout = 0; layout < LayoutCount(spec); ++layout) largest.IncTo(Measure(spec, layout, samples));
    return largest;
}

template <class Place>
void EepromPage::Lay(Place& place, typename Place::Window* panel, const PageSpec& spec, int layout) {
    using Text = typename Place::Text;
    using Window = typename Place::Window;
    m_spec = &spec;
    m_slots.clear();
    m_gridStart.clear();
    bool variant = layout >= 0 && size_t(layout) < spec.variants.size() &&
                   spec.variants[size_t(layout)].size() == spec.fields.size();
    m_layout = variant ? layout : -1;

    std::span<const Field> fields = CurrentFields();
    m_slots.resize(fields.size());
    for (size_t i = 0; i < fields.size(); ++i) m_slots[i].field = int(i);
    for (size_t g = 0; g < spec.grids.size(); ++g) {
        const Grid& grid = spec.grids[g];
        m_gridStart.push_back(m_slots.size());
        for (size_t r = 0; r < grid.rows.size(); ++r)
            for (int p = 0; p < grid.ports; ++p) {
                Slot slot;
                slot.grid = int(g);
                slot.row = int(r);
                slot.port = p;
                slot.alwaysDisabled = (grid.rows[r].alwaysDisabled >> p) & 1;
                m_slots.push_back(slot);
            }
    }

    std::vector<Window*> controls(m_slots.size());  // by slot
    std::vector<wxSizer*> sizers;          // the sizers open, innermost last
    std::vector<wxSizer*> groups;          // the groups' sizers open, innermost last
    std::vector<Window*> parents{panel};   // the parent of new controls (a group's static box)
    std::vector<SizedLabel<Text>> sizedLabels;  // labels the tables give a width
    std::vector<GridCells<Place>> grids;

    auto label = [&](Window* parent, const char* text, int width, long style, bool inGrid = false) {
        Text* made = MakeLabel(place, parent, text, width, style);
        if (width > 0) sizedLabels.push_back({width, made, inGrid});
        return made;
    };

    auto addSizer = [&](wxSizer* sizer, int flags, int border) {
        if (sizers.empty())
            place.SetSizer(sizer);
        else
            AddTo(sizers.back(), sizer, flags, border);
        sizers.push_back(sizer);
    };
    auto current = [&]() -> wxSizer* {
        wxASSERT_MSG(!sizers.empty(), "an EEPROM page layout places an item outside every sizer");
        return sizers.back();
    };

    // Makes the control of slot `index` in `into`.
    auto placeSlot = [&](size_t index, wxSizer* into, int flags, int border) {
        Slot& slot = m_slots[index];
        wxASSERT_MSG(!controls[index], "an EEPROM page layout places a field twice");
        if (controls[index]) return;
        Window* parent = parents.back();
        Window* control = nullptr;
        typename Place::Box* box = nullptr;
        if (slot.field >= 0) {
            const Field& field = fields[size_t(slot.field)];
            slot.builtKind = field.kind;
            switch (field.kind) {
            case Kind::Hex:
            case Kind::Plain: {
                slot.maxLength = TypingLimit(field);
                wxString initial = field.initial ? wxGetTranslation(field.initial)
                                                 : wxGetTranslation(wxString('0', FieldDigits(field)));
                control = box = place.TextBox(parent, field.id, field.kind == Kind::Hex, initial,
                                              wxSize(BoxPixels(field), 16), slot.maxLength);
                break;
            }
            case Kind::Check:
                control = place.CheckBox(parent, field.id, field.label ? wxGetTranslation(field.label) : wxString(),
                                         wxSize(field.boxWidth > 0 ? field.boxWidth : -1, -1));
                break;
            case Kind::Choice: {
                wxArrayString choices;
                for (const Choice& choice : field.choices) choices.Add(wxGetTranslation(choice.label));
                // The box is as wide as the entry of a value no choice stands for may need: it
                // is measured with the widest such entry, which goes again once measured.
                const wxString other = WidestOtherChoiceText(field.choices);
                if (!other.empty()) choices.Add(other);
                control = place.ComboBox(parent, field.id, wxSize(field.boxWidth > 0 ? field.boxWidth : -1, -1),
                                         choices);
                break;
            }
            }
        } else {
            const Grid& grid = spec.grids[size_t(slot.grid)];
            const GridRow& row = grid.rows[size_t(slot.row)];
            slot.builtKind = grid.kind;
            unsigned digits = 2u * row.width;
            slot.maxLength = digits;
            int pixels = grid.boxWidth[row.width] > 0 ? grid.boxWidth[row.width] : int(8 * digits);
            control = box = place.TextBox(parent, grid.idBase[size_t(slot.port)] + row.idStep, grid.kind == Kind::Hex,
                                          wxGetTranslation(wxString('0', digits)), wxSize(pixels, 16), slot.maxLength);
            if constexpr (Place::kMakesControls)
                if (slot.alwaysDisabled && grid.alwaysDisabledAt == DisableAt::Build) control->Disable();
        }
        controls[index] = control;
        if constexpr (Place::kMakesControls) slot.control = control;
        AddTo(place, into, control, flags, border);
        // wxFIXED_MINSIZE takes the size the control has when it is added as its minimum;
        // a text box must still be wide and tall enough for its digits in this toolkit, and a
        // check box or combo box for its text.
        if (box)
            place.FitBoxToDigits(box, unsigned(slot.maxLength));
        else if (slot.field >= 0)
            AtLeastItsText(control, fields[size_t(slot.field)].boxWidth);
        if constexpr (Place::kMakesControls) {
            if (slot.field >= 0 && fields[size_t(slot.field)].kind == Kind::Choice) {
                auto* combo = static_cast<wxComboBox*>(control);
                while (combo->GetCount() > fields[size_t(slot.field)].choices.size()) combo->Delete(combo->GetCount() - 1);
            }
        }
    };

    // A row of `op` (Row, TopField or Caption) with the settings of `item`: the name label,
    // then the control of `field`.
    auto placeRow = [&](const Item& item, Op op, int field) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        bool top = op == Op::TopField;
        AddTo(current(), row, Or(item.flags, top ? kLabelFlags : kRowFlags), Or(item.border, 5));
        const char* text = op == Op::Caption ? item.text : fields[size_t(field)].label;
        Text* name = label(parents.back(), text, Or(item.width, top ? -1 : 200), item.style);
        AddTo(place, row, name, Or(item.labelFlags, kLabelFlags), Or(item.labelBorder, 5));
        if (op == Op::Caption) return;
        placeSlot(size_t(field), row, Or(item.boxFlags, kBoxFlags), Or(item.boxBorder, 4));
        if constexpr (Place::kMakesControls) m_slots[size_t(field)].label = name;
    };

    for (const Item& item : spec.layout) {
        switch (item.op) {
        case Op::VBox:
            addSizer(new wxBoxSizer(wxVERTICAL), Or(item.flags, 0), Or(item.border, 0));
            break;
        case Op::HBox:
            addSizer(new wxBoxSizer(wxHORIZONTAL), Or(item.flags, 0), Or(item.border, 0));
            break;
        case Op::Group: {
            Window* box = nullptr;
            addSizer(place.Group(parents.back(), &box), Or(item.flags, 0), Or(item.border, 0));
            groups.push_back(sizers.back());
            parents.push_back(box);
            break;
        }
        case Op::End:
            if (!sizers.empty()) {
                if (!groups.empty() && groups.back() == sizers.back()) {
                    groups.pop_back();
                    parents.pop_back();
                }
                sizers.pop_back();
            }
            break;
        case Op::Label:
            AddTo(place, current(), label(parents.back(), item.text, Or(item.width, -1), item.style),
                  Or(item.flags, kLabelFlags), Or(item.border, 5));
            break;
        case Op::Control:
            placeSlot(size_t(item.field), current(), Or(item.flags, kBoxFlags), Or(item.border, 4));
            break;
        case Op::HLine:
        case Op::VLine:
            AddTo(place, current(), place.Line(parents.back(), item.op == Op::HLine ? wxLI_HORIZONTAL : wxLI_VERTICAL),
                  Or(item.flags, kLineFlags), Or(item.border, 5));
            break;
        case Op::Row:
        case Op::TopField:
        case Op::Caption:
            placeRow(item, item.op, item.field);
            break;
        case Op::Rows:
            wxASSERT_MSG(item.last >= item.field, "an EEPROM page layout has an empty run of rows");
            for (int field = item.field; field <= item.last; ++field) placeRow(item, Op::Row, field);
            break;
        case Op::Grid: {
            const Grid& grid = spec.grids[size_t(item.field)];
            wxSizer* into = current();
            Window* parent = parents.back();
            GridCells<Place> cells;
            cells.grid = &grid;
            if (!grid.headings.empty()) {
                auto* row = new wxBoxSizer(wxHORIZONTAL);
                AddTo(into, row, grid.headingRowFlags, grid.headingRowBorder);
                cells.corner = label(parent, "", grid.labelWidth, 0, true);
                AddTo(place, row, cells.corner, grid.headingFlags, grid.headingBorder);
                for (int p = 0; p < grid.ports && size_t(p) < grid.headings.size(); ++p) {
                    cells.headings.push_back(label(parent, grid.headings[size_t(p)], grid.headingWidth, 0, true));
                    AddTo(place, row, cells.headings.back(), grid.headingFlags, grid.headingBorder);
                }
            }
            size_t slot = m_gridStart[size_t(item.field)];
            for (const GridRow& gridRow : grid.rows) {
                auto* row = new wxBoxSizer(wxHORIZONTAL);
                AddTo(into, row, grid.rowFlags, grid.rowBorder);
                typename GridCells<Place>::Line line{&gridRow, label(parent, gridRow.label, grid.labelWidth, 0, true),
                                                     {}, {}};
                AddTo(place, row, line.label, Or(gridRow.labelFlags, grid.labelFlags), grid.labelBorder);
                for (int p = 0; p < grid.ports; ++p, ++slot) {
                    placeSlot(slot, row, grid.boxFlags, grid.boxBorder);
                    line.boxes.push_back(controls[slot]);
                    line.spacers.push_back(nullptr);
                    if (grid.spacer && gridRow.width == 1 && p + 1 < grid.ports) {
                        line.spacers.back() = label(parent, grid.spacer, grid.spacerWidth, 0, true);
                        AddTo(place, row, line.spacers.back(), Or(gridRow.spacerFlags, grid.spacerFlags),
                              grid.spacerBorder);
                    }
                }
                cells.lines.push_back(std::move(line));
            }
            grids.push_back(std::move(cells));
            break;
        }
        }
    }
    SizeLabelsByWidth(place, sizedLabels, true);
    if constexpr (Place::kMakesControls) m_sizedLabels = sizedLabels;
    for (const GridCells<Place>& cells : grids) AlignGridColumns(cells);
    for (Window* control : controls) {
        wxASSERT_MSG(control, "an EEPROM page layout leaves a field without a control");
        (void)control;
    }
}

void EepromPage::FollowLayout() {
    int picked = PickedLayout(*m_spec);
    if (picked == m_layout) return;
    std::span<const Field> was = CurrentFields();
    m_layout = picked;
    std::span<const Field> fields = CurrentFields();
    for (Slot& slot : m_slots) {
        if (slot.field < 0) continue;
        const Field& field = fields[size_t(slot.field)];
        // A label names its field's offset: it follows the layout in force.
        if (slot.label && field.label != was[size_t(slot.field)].label)
            slot.label->SetLabel(wxControl::EscapeMnemonics(LabelText(field.label)));
        // So do the typing limit and the size of a text box, down as well as up.
        if (IsTextKind(slot.builtKind) && IsTextKind(field.kind)) {
            auto* box = static_cast<wxTextCtrl*>(slot.control);
            slot.maxLength = TypingLimit(field);
            box->SetMinSize(wxSize(BoxPixels(field), 16));
            box->SetMaxLength(slot.maxLength);
            FitBoxToDigits(box, unsigned(slot.maxLength));
        }
    }
    // The labels take the widths of the new texts, as the page built in this layout has them.
    ControlPlacement place(m_panel);
    SizeLabelsByWidth(place, m_sizedLabels, false);
    if (m_panel->GetSizer()) m_panel->Layout();
    if (m_spec->laidOut) m_spec->laidOut(m_layout);
}

void EepromPage::ShowSlot(Slot& slot, const Value& value, const unsigned char* image) {
    switch (value.kind) {
    case Kind::Hex:
    case Kind::Plain: {
        char text[16];
        std::snprintf(text, sizeof text, "%0*X", int(value.showDigits),
                      unsigned(ReadField(image, value.offset, value.width)));
        auto* box = static_cast<wxTextCtrl*>(slot.control);
        size_t length = std::strlen(text);
        if (length > slot.maxLength) {
            // A layout chosen after the build may show more digits than the box was made
            // for: the box takes them, it never shows a cut value.
            slot.maxLength = length;
            box->SetMaxLength(length);
            FitBoxToDigits(box, unsigned(length));
            if (m_panel->GetSizer()) m_panel->Layout();
        }
        box->SetValue(text);
        slot.shownText = box->GetValue();
        break;
    }
    case Kind::Check:
        slot.shownCheck = (image[value.offset] >> value.bit) & 1;
        static_cast<wxCheckBox*>(slot.control)->SetValue(slot.shownCheck);
        break;
    case Kind::Choice: {
        auto* combo = static_cast<wxComboBox*>(slot.control);
        // The entry of a value no choice stands for belongs to the show that made it.
        while (combo->GetCount() > value.choices.size()) combo->Delete(combo->GetCount() - 1);
        const uint8_t byte = image[value.offset];
        int chosen = ChoiceOf(value.choices, byte);
        slot.otherValue = chosen == wxNOT_FOUND && !value.choices.empty();
        slot.otherBits = uint8_t(byte & ChoiceBits(value.choices));
        if (slot.otherValue) chosen = int(combo->Append(OtherChoiceText(value.choices, byte)));
        combo->SetSelection(chosen);
        slot.shownChoice = combo->GetSelection();
        break;
    }
    }
    slot.edited = false;
}

void EepromPage::Show(uint16_t deviceId, const unsigned char* image) {
    m_userBits.fill(0);
    ShowAll(deviceId, image);
}

void EepromPage::ShowAll(uint16_t deviceId, const unsigned char* image) {
    FollowLayout();
    std::vector<int> live = LivePorts(deviceId);
    for (Slot& slot : m_slots) {
        Value value = ValueOf(slot);
        if (slot.grid < 0) {
            if (value.hasField) ShowSlot(slot, value, image);
            continue;
        }
        // A column the device lacks, and a box without a field, show nothing: they stand for
        // no field of this chip, and whatever they showed before came from another chip or
        // from the build. They are not collected, so their bytes keep what the image holds.
        if (!IsLive(slot, live.data()) || !value.hasField) {
            if (IsTextKind(slot.builtKind)) static_cast<wxTextCtrl*>(slot.control)->SetValue(wxString());
            slot.control->Disable();
            continue;
        }
        ShowSlot(slot, value, image);
        slot.control->Enable(!slot.alwaysDisabled);
    }
}

namespace {

// A label as one line: its words separated by single blanks, "&&" shown as "&".
wxString OneLine(const char* text) {
    wxString label = LabelText(text);
    wxString line;
    bool blank = false;
    for (wxUniChar c : label) {
        if (wxIsspace(c)) {
            blank = !line.empty();
            continue;
        }
        if (blank) line += ' ';
        blank = false;
        line += c;
    }
    return line;
}

}  // namespace

wxString EepromPage::NameOf(const Slot& slot, const Value& value) const {
    wxString name;
    if (slot.field >= 0) {
        name = OneLine(CurrentFields()[size_t(slot.field)].label);
    } else {
        const Grid& grid = m_spec->grids[size_t(slot.grid)];
        name = OneLine(grid.rows[size_t(slot.row)].label);
        wxString port = size_t(slot.port) < grid.headings.size() ? OneLine(grid.headings[size_t(slot.port)])
                                                                 : wxString::Format("port %d", slot.port);
        name = name.empty() ? port : name + ", " + port;
    }
    // A control without a label is named by its field's place in the image.
    if (name.empty()) name = wxString::Format("byte %02Xh", unsigned(value.offset));
    return name;
}

void EepromPage::Focus(wxWindow* control) {
    // Bring the page forward in its notebook, then the box.
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(m_panel->GetParent())) {
        int index = book->FindPage(m_panel);
        if (index != wxNOT_FOUND && book->GetSelection() != index) book->ChangeSelection(size_t(index));
    }
    control->SetFocus();
    if (auto* text = dynamic_cast<wxTextCtrl*>(control)) text->SelectAll();
}

CollectResult EepromPage::Collect(uint16_t deviceId, unsigned char* image) {
    // Everything goes into a copy first, so that a refused box leaves the image whole.
    std::array<unsigned char, kEepromImageSize> copy;
    std::memcpy(copy.data(), image, kEepromImageSize);

    if (PickedLayout(*m_spec) != m_layout) {
        // The boxes hold the fields their labels name, in the layout in force: they are taken
        // there, and the page, laid out anew, shows what was taken before it is collected.
        if (CollectResult taken = CollectInto(deviceId, copy.data()); !taken) return taken;
        // What the user edited stays the user's in the new layout.
        MarkMeantBits(deviceId, m_userBits.data());
        ShowAll(deviceId, copy.data());
    }
    if (CollectResult collected = CollectInto(deviceId, copy.data()); !collected) return collected;
    std::memcpy(image, copy.data(), kEepromImageSize);
    return CollectResult::Collected();
}

CollectResult EepromPage::CollectInto(uint16_t deviceId, unsigned char* copy) {
    std::vector<int> live = LivePorts(deviceId);

    // A bit field writes its own bits alone: the bits of its byte that no control shows keep
    // what the image holds.
    for (const Slot& slot : m_slots) {
        Value value = ValueOf(slot);
        if (!value.hasField || !IsLive(slot, live.data())) continue;
        switch (value.kind) {
        case Kind::Hex:
        case Kind::Plain: {
            // The text must outlive its UTF-8 form, which may point into it.
            wxString boxText = static_cast<wxTextCtrl*>(slot.control)->GetValue();
            wxScopedCharBuffer text = boxText.utf8_str();
            // A box the user emptied zeroes its field; any other text must be a number.
            bool emptied = boxText.find_first_not_of(" \t\n\v\f\r") == wxString::npos;
            HexNumber read;
            if (!emptied && !ReadHexStrict(std::string_view(text.data(), text.length()), &read)) {
                Focus(slot.control);
                return CollectResult::Refused(CollectResult::Fault::NotHexadecimal, NameOf(slot, value));
            }
            // A number the field cannot hold is not cut to it, whatever its sign: the user
            // meant all of it.
            uint32_t number = 0;
            if (!emptied && !HexNumberInField(read, value.width, &number)) {
                Focus(slot.control);
                return CollectResult::Refused(CollectResult::Fault::TooLong, NameOf(slot, value), 2u * value.width);
            }
            WriteField(copy, value.offset, value.width, number);
            break;
        }
        case Kind::Check: {
            const uint8_t bit = uint8_t(1u << value.bit);
            const bool checked = static_cast<wxCheckBox*>(slot.control)->GetValue();
            copy[value.offset] = uint8_t((copy[value.offset] & ~bit) | (checked ? bit : 0));
            break;
        }
        case Kind::Choice: {
            int chosen = static_cast<wxComboBox*>(slot.control)->GetSelection();
            const uint8_t bits = ChoiceBits(value.choices);
            if (slot.otherValue && size_t(chosen) == value.choices.size()) {
                // The value no choice stands for, as shown: kept until the user picks a choice.
                copy[value.offset] = uint8_t((copy[value.offset] & ~bits) | slot.otherBits);
                break;
            }
            if (chosen == wxNOT_FOUND || size_t(chosen) >= value.choices.size()) {
                Focus(slot.control);
                return CollectResult::Refused(CollectResult::Fault::NoChoice, NameOf(slot, value));
            }
            const Choice& choice = value.choices[size_t(chosen)];
            const uint8_t written = choice.match ? choice.match : bits;
            copy[value.offset] = uint8_t((copy[value.offset] & ~written) | (choice.value & written));
            break;
        }
        }
    }
    for (const FixedBytes& fixed : m_spec->fixed)
        for (unsigned i = 0; i < fixed.count; ++i) copy[fixed.offset + i] = fixed.bytes[i];
    return CollectResult::Collected();
}

std::array<uint8_t, kEepromImageSize> EepromPage::DefaultContent(uint16_t vendorId, uint16_t deviceId) const {
    std::array<uint8_t, kEepromImageSize> content{};
    const Defaults& defaults = m_spec->defaults;
    std::copy_n(defaults.bytes.begin(), std::min<size_t>(defaults.bytes.size(), kEepromImageSize), content.begin());
    for (const IdPlace& place : defaults.ids)
        WriteField(content.data(), place.offset, 2, place.source == IdSource::VendorId ? vendorId : deviceId);
    if (defaults.adjust) defaults.adjust(vendorId, deviceId, content.data());
    return content;
}

void EepromPage::LoadDefault(uint16_t vendorId, uint16_t deviceId, unsigned char* image) {
    std::array<uint8_t, kEepromImageSize> content = DefaultContent(vendorId, deviceId);
    if (m_spec->defaults.copyLength)
        std::memcpy(image, content.data(), std::min<size_t>(m_spec->defaults.copyLength, kEepromImageSize));
    Show(deviceId, content.data());
}

wxWindow* EepromPage::FieldControl(size_t index) const {
    return index < m_spec->fields.size() ? m_slots[index].control : nullptr;
}

wxWindow* EepromPage::GridControl(size_t grid, size_t row, size_t port) const {
    if (grid >= m_gridStart.size()) return nullptr;
    const Grid& g = m_spec->grids[grid];
    if (row >= g.rows.size() || port >= size_t(g.ports)) return nullptr;
    return m_slots[m_gridStart[grid] + row * size_t(g.ports) + port].control;
}

}  // namespace eepage
