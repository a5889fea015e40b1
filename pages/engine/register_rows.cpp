/*
 * Lays out rows of register name, offset and value controls on a page, and keeps them in step with
 * a configuration image. Lay builds the sizers through a placement type: Build uses
 * ControlPlacement, which makes real controls, and Measure uses SizePlacement, which only yields a
 * minimum size. A fill opens with Begin, shows rows through Show and its batch forms, and closes
 * with End. The fill reads little-endian values from the image and writes them as hex text. The
 * m_filling counter marks text that the code sets itself, so StoreRow writes back into the image
 * only what the user types.
 */
#include "pages/engine/register_rows.h"

#include <algorithm>
#include <cstdio>

#include <wx/arrstr.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "pagekit/page_protocol.h"
#include "controls/hexvalue.h"
#include "controls/page_placement.h"
#include "controls/text_extent.h"
#include "controls/tooltips.h"
#include "platform/win32.h"

namespace regpage {

namespace {

// A null text is translated as an empty string.
wxString Tr(const char* text) { return wxGetTranslation(wxString::FromUTF8(text ? text : "")); }

// A register's name as the label shows it: a doubled ampersand ("Cap && Ctrl") and a single
// one ("Cmd & Status") both stand for one "&"; a name label is never a mnemonic.
wxString NameText(const char* name) {
    wxString text = Tr(name);
    text.Replace("&&", "&");
    return text;
}

wxString Hex(uint32_t value, unsigned digits) {
    char text[16];
    // The zero padding sets only a minimum width: value 0x1AB with 2 digits prints "1AB". Show
    // masks values to their digit count first.
    std::snprintf(text, sizeof text, "%0*X", int(digits), unsigned(value));
    return wxString::FromAscii(text);
}

// An offset label: the register's offset in three digits, "(0AC)".
wxString OffsetText(unsigned offset) {
    char label[16];
    std::snprintf(label, sizeof label, "(%03X)", offset);
    return Tr(label);
}

// A static text as wide as its digits need, keeping the table's size as the minimum.
template <class Place>
void FitTextToDigits(Place& place, typename Place::Text* text, unsigned digits) {
    wxSize minimum = text->GetMinSize();
    wxSize extent = place.Measure(text).WidestDigits(digits);
    // The measured digits get a margin of 6 by 2 pixels, and the table's size stays the lower
    // bound: a minimum of 40x20 with an extent of 50x14 gives 56x20.
    text->SetMinSize(wxSize(std::max(minimum.x, extent.x + 6), std::max(minimum.y, extent.y + 2)));
}

// A label at least as wide as the table gives and as its widest text needs (the toolkit's
// fonts can be wider than the sizes in the tables assume).
template <class Place>
void FitLabel(Place& place, typename Place::Text* label, const wxString& widest) {
    wxSize minimum = label->GetMinSize();
    int needed = place.Measure(label).WidestLine(widest);
    label->SetMinSize(wxSize(std::max(minimum.x, needed + 2), minimum.y));
}

// The widest offset label, "(" three hexadecimal digits ")".
wxString WidestOffsetLabel(TextMeasure measure) {
    wxString widest;
    int width = 0;
    // Each candidate repeats one digit three times, and the widest is found by measuring, so that
    // a label sized for it can hold any offset in this font. If every extent is 0, the result
    // stays empty.
    for (const char* digit : {"0", "8", "A", "B", "C", "D", "E", "F"}) {
        wxString text = wxString("(") + wxString(digit) + digit + digit + ")";
        int x = measure.Extent(text).x;
        if (x > width) {
            width = x;
            widest = text;
        }
    }
    return widest;
}

}  // namespace

uint32_t ReadLE(const unsigned char* bytes, unsigned width) {
    uint32_t value = 0;
    // Bytes are read least significant first, and at most 4 are read: {0x34, 0x12} with width 2
    // gives 0x1234. Width 0 gives 0.
    for (unsigned i = 0; i < width && i < 4; ++i) value |= uint32_t(bytes[i]) << (8 * i);
    return value;
}

// m_state holds one entry per row, indexed like m_rows.
RegisterRows::RegisterRows(std::span<const Row> rows) : m_rows(rows), m_state(rows.size()) {}

void RegisterRows::Build(wxPanel* page, const char* caption, std::span<const Item> layout) {
    if (caption) {
        page->SetHelpText(Tr(caption));
        if (ShowToolTips()) page->SetToolTip(Tr(caption));
    }
    ControlPlacement place(page);
    Lay(place, page, layout);
}

wxSize RegisterRows::Measure(std::span<const Row> rows, std::span<const Item> layout, SampleControls& samples) {
    // A separate RegisterRows is laid out, so this measuring pass touches no caller's state.
    RegisterRows measured(rows);
    SizePlacement place(samples);
    measured.Lay(place, place.Page(), layout);
    return place.MinSize();
}

// Each item of the layout is a vertical separator, an empty spacer or a column of rows from first
// to last inclusive. Each row gets a name label, and every kind except None also gets an offset
// label and count value controls. State is recorded only when Place::kMakesControls is set.
template <class Place>
void RegisterRows::Lay(Place& place, typename Place::Window* page, std::span<const Item> layout) {
    using Text = typename Place::Text;
    using Window = typename Place::Window;
    wxBoxSizer* top = new wxBoxSizer(wxHORIZONTAL);
    place.SetSizer(top);
    for (const Item& item : layout) {
        if (item.kind == Item::Separator) {
            place.Add(top, place.Line(page, wxLI_VERTICAL), wxGROW | wxLEFT | wxRIGHT, 5);
            continue;
        }
        if (item.kind == Item::EmptySizer) {
            top->Add(new wxBoxSizer(wxVERTICAL), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
            continue;
        }
        wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
        top->Add(column, 0, wxLEFT | wxTOP | wxBOTTOM, 5);
        std::vector<Text*> names;  // the column's name labels
        for (int index = item.first; index <= item.last && index < int(m_rows.size()); ++index) {
            const Row& row = m_rows[index];
            State& state = m_state[index];
            wxBoxSizer* line = new wxBoxSizer(wxHORIZONTAL);
            column->Add(line, 0, row.rowFlags, 5);

            Text* name = place.Label(page, row.nameId, NameText(row.name), wxSize(160, row.nameHeight), 0);
            FitLabel(place, name, name->GetLabelText());
            names.push_back(name);
            if constexpr (Place::kMakesControls) {
                state.name = name;
                if (row.blackName) name->SetForegroundColour(*wxBLACK);
                if (row.builtDisabled) name->Disable();
            }
            place.Add(line, name, row.nameFlags, 5);
            if (row.kind == Value::None) continue;

            // Rows without labelBuilt start with "(000)". The others show their own offset, cut to
            // 12 bits.
            const unsigned builtOffset = row.labelBuilt ? unsigned(row.offset) & 0xFFFu : 0;
            Text* offsetLabel = place.Label(page, row.offsetId, OffsetText(builtOffset), wxSize(32, -1), 0);
            // The label is sized for the widest three-digit offset, so changing its text later
            // does not change its size.
            FitLabel(place, offsetLabel, WidestOffsetLabel(place.Measure(offsetLabel)));
            if constexpr (Place::kMakesControls) {
                state.offsetLabel = offsetLabel;
                if (row.builtDisabled) offsetLabel->Disable();
            }
            place.Add(line, offsetLabel, kLabelFlags, 5);

            wxBoxSizer* stack = nullptr;
            // Several values of one row are stacked in a vertical sizer and placed with
            // kValueFlags. A single value goes directly on the line and uses the row's own flags.
            if (row.count > 1) {
                stack = new wxBoxSizer(wxVERTICAL);
                line->Add(stack, 0, 0, 0);
            }
            const wxString initial = InitialText(row);
            for (int k = 0; k < row.count; ++k) {
                Window* control = nullptr;
                wxSize size(row.width, row.height);
                if (row.kind == Value::HexBox || row.kind == Value::PlainBox) {
                    // Without a maxLength, the box's limit is the row's digit count.
                    auto* box = place.TextBox(page, row.valueId + k, row.kind == Value::HexBox, initial, size,
                                              row.maxLength ? row.maxLength : row.digits);
                    place.FitBoxToDigits(box, row.digits);
                    control = box;
                } else {
                    Text* text = place.Label(page, row.valueId + k, initial, size, wxBORDER_STATIC);
                    FitTextToDigits(place, text, row.digits);
                    control = text;
                }
                // Added with a fixed minimum size, the control keeps the size it has now.
                control->SetSize(control->GetMinSize());
                if constexpr (Place::kMakesControls) {
                    if (row.tooltip && ShowToolTips()) control->SetToolTip(Tr(row.tooltip));
                    if (row.builtDisabled) control->Disable();
                    state.values.push_back(control);
                }
                place.Add(stack ? stack : line, control, stack ? kValueFlags : row.valueFlags, row.valueBorder);
            }
        }
        // The name labels of a column share one width, so that its values line up.
        int width = 0;
        // For example, names measuring 90 and 120 pixels both become 120 wide.
        for (Text* name : names) width = std::max(width, name->GetMinSize().x);
        for (Text* name : names) name->SetMinSize(wxSize(width, name->GetMinSize().y));
    }
}

// Fills can nest, and each Begin needs a matching End. A null image gives size 0, so Has then
// fails for every offset and every shown row is reset.
void RegisterRows::Begin(unsigned char* image) {
    ++m_filling;
    m_image = image;
    m_size = image ? g_nCfgSize : 0;
    if (m_size < 0) m_size = 0;
}

void RegisterRows::End() {
    // The rows that ResetAll left to the end of the fill and the fill did not show; the fill
    // is still open, so their text changes are no edits.
    if (m_filling == 1)
        for (int index = 0; index < int(m_rows.size()); ++index) Settle(index);
    // Only the outermost End settles pending rows, and the guard keeps an unmatched End from
    // driving the counter negative.
    if (m_filling > 0) --m_filling;
}

bool RegisterRows::Has(long offset, unsigned width) const {
    // With m_size 256, offset 254 passes for width 2 but fails for width 4.
    return m_image && offset >= 0 && width > 0 && offset + long(width) <= long(m_size);
}

uint32_t RegisterRows::Read(long offset, unsigned width) const {
    // Reads outside the image yield 0.
    return Has(offset, width) ? ReadLE(m_image + offset, width) : 0;
}

// Each of count values, spaced 4 bytes apart, must be readable at readDelta. Stored rows also need
// their store span and record span inside the image, and the record must end within 4096 bytes.
bool RegisterRows::Fits(const Row& row, long offset) const {
    if (offset < 0) return false;
    for (int k = 0; k < row.count; ++k) {
        long at = offset + 4 * k;
        if (!Has(at + row.readDelta, row.readWidth)) return false;
        if (row.storeWidth) {
            unsigned recordWidth = row.recordWidth ? row.recordWidth : row.storeWidth;
            long recordAt = at + row.recordDelta;
            if (!Has(at, row.storeWidth) || !Has(recordAt, recordWidth) || recordAt + long(recordWidth) > 4096)
                return false;
        }
    }
    return true;
}

wxString RegisterRows::InitialText(const Row& row) const {
    // Without an initial text, the row shows its digit count in zeros, for example "0000" for 4
    // digits.
    return Tr(row.initial ? row.initial : std::string(row.digits, '0').c_str());
}

// Rows of kind Text were built as static texts, and box rows as text controls, so the cast follows
// the row kind.
void RegisterRows::SetValueText(const Row& row, wxWindow* control, const wxString& text) {
    if (row.kind == Value::Text)
        static_cast<wxStaticText*>(control)->SetLabel(text);
    else
        static_cast<wxTextCtrl*>(control)->SetValue(text);  // a hex box shows it in black
}

// A row that does not fit is reset and yields false. A row of kind None always succeeds.
bool RegisterRows::Show(int index, long offset) {
    const Row& row = m_rows[index];
    State& state = m_state[index];
    if (row.kind == Value::None) return true;
    if (!Fits(row, offset)) {
        Reset(index);
        return false;
    }
    // Text set here counts as part of a fill, so StoreRow ignores the text events it raises.
    ++m_filling;
    if (state.pending) {
        // Reset by ResetAll and shown again: only the name needs the reset's part.
        state.pending = false;
        RestoreName(index);
    }
    state.offset = offset;
    state.name->Enable();
    state.offsetLabel->Enable();
    state.offsetLabel->SetLabel(OffsetText(unsigned(offset)));
    // For 2 digits the mask is 0xFF. The branch for 8 or more digits keeps the shift below 32.
    uint32_t mask = row.digits >= 8 ? 0xFFFFFFFFu : (1u << (4 * row.digits)) - 1;
    for (int k = 0; k < row.count; ++k) {
        // With bytes {0x34, 0x12}, readWidth 2, shift 4 and 2 digits, the value is (0x1234 >> 4) &
        // 0xFF = 0x23, shown as "23".
        uint32_t value = (Read(offset + 4 * k + row.readDelta, row.readWidth) >> row.shift) & mask;
        state.values[k]->Enable();
        SetValueText(row, state.values[k], Hex(value, row.digits));
    }
    --m_filling;
    return true;
}

void RegisterRows::ShowRows(int first, int last, long base) {
    // Offsets are relative to base, and a negative first index starts at row 0.
    for (int index = std::max(first, 0); index <= last && index < int(m_rows.size()); ++index)
        Show(index, base + m_rows[index].offset);
}

void RegisterRows::ShowLayout(const Layout& layout) {
    for (int index = 0; index < int(m_rows.size()); ++index) {
        // Rows without an entry in the layout take kAbsent, and any negative offset resets the
        // row.
        int offset = index < int(layout.offsets.size()) ? layout.offsets[index] : kAbsent;
        if (offset < 0)
            Reset(index);
        else
            Show(index, offset);
    }
}

void RegisterRows::ShowFixed() {
    for (int index = 0; index < int(m_rows.size()); ++index) {
        const Row& row = m_rows[index];
        if (Show(index, row.offset) || row.kind == Value::None) continue;
        // A row that does not fit is reset by Show to "(000)". Its label here gets back the row's
        // own offset, cut to 12 bits, while the row stays disabled.
        m_state[index].offsetLabel->SetLabel(OffsetText(unsigned(row.offset) & 0xFFFu));
    }
}

// The first layout with a matching key wins. The result is null when no layout matches.
const Layout* FindLayout(std::span<const Layout> layouts, uint32_t key) {
    for (const Layout& layout : layouts)
        if (layout.key == key) return &layout;
    return nullptr;
}

void RegisterRows::Reset(int index) {
    const Row& row = m_rows[index];
    State& state = m_state[index];
    state.pending = false;
    if (row.kind == Value::None) return;
    ++m_filling;
    // An offset of -1 marks the row as not shown, and StoreRow refuses to write for it.
    state.offset = -1;
    RestoreName(index);
    state.offsetLabel->SetLabel(OffsetText(0));
    const wxString initial = InitialText(row);
    for (wxWindow* control : state.values) SetValueText(row, control, initial);
    state.name->Disable();
    state.offsetLabel->Disable();
    for (wxWindow* control : state.values) control->Disable();
    --m_filling;
}

void RegisterRows::ResetAll() {
    // During a fill, rows are only marked pending, so a row that the same fill shows again is
    // never first blanked and disabled. End resets the rest.
    if (m_filling > 0) {
        for (State& state : m_state) {
            state.offset = -1;
            state.pending = true;
        }
        return;
    }
    for (int index = 0; index < int(m_rows.size()); ++index) Reset(index);
}

void RegisterRows::RestoreName(int index) {
    State& state = m_state[index];
    // Only a name changed by Rename is restored.
    if (!state.renamed) return;
    state.name->SetLabelText(NameText(m_rows[index].name));
    state.renamed = false;
}

void RegisterRows::Settle(int index) {
    if (m_state[index].pending) Reset(index);
}

void RegisterRows::Enable(int index, bool name, bool offsetLabel, bool value) {
    // A pending reset is applied first, so the End of the fill cannot later undo these enable
    // states.
    Settle(index);
    State& state = m_state[index];
    if (state.name) state.name->Enable(name);
    if (state.offsetLabel) state.offsetLabel->Enable(offsetLabel);
    for (wxWindow* control : state.values) control->Enable(value);
}

void RegisterRows::Rename(int index, const char* name) {
    // Settling first keeps a pending reset from restoring the old name over the new one.
    Settle(index);
    State& state = m_state[index];
    state.name->SetLabelText(NameText(name));
    state.renamed = true;
}

void RegisterRows::Store(int valueId) {
    for (int index = 0; index < int(m_rows.size()); ++index) {
        const Row& row = m_rows[index];
        if (row.kind != Value::HexBox && row.kind != Value::PlainBox) continue;
        // A row's value controls use ids valueId through valueId + count - 1, and an id that no
        // box row owns is ignored.
        if (valueId >= row.valueId && valueId < row.valueId + row.count) {
            StoreRow(index, valueId - row.valueId);
            return;
        }
    }
}

void RegisterRows::StoreRow(int index, int value) {
    // Nothing is stored while editing is off or while the code fills the rows itself.
    if (!g_blEditEnabled || m_filling) return;
    if (index < 0 || index >= int(m_rows.size())) return;
    const Row& row = m_rows[index];
    const State& state = m_state[index];
    if (row.storeWidth == 0 || state.offset < 0 || value < 0 || value >= int(state.values.size())) return;
    // A disabled box takes no input, and a value set into it is no edit.
    if (!state.values[value]->IsThisEnabled()) return;
    // The image of the last fill must still be the frame's image, of the same size.
    if (!m_image || m_image != g_pCfgImage || m_size != g_nCfgSize) return;
    long at = state.offset + 4 * value;
    unsigned recordWidth = row.recordWidth ? row.recordWidth : row.storeWidth;
    long recordAt = at + row.recordDelta;
    // The same bounds as in Fits are checked again, against the image as it is now.
    if (!Has(at, row.storeWidth) || !Has(recordAt, recordWidth) || recordAt + long(recordWidth) > 4096) return;

    wxString text = static_cast<wxTextCtrl*>(state.values[value])->GetValue();
    // The box text is read with the lenient reader, not with ReadHexStrict.
    uint32_t number = ReadHexLenient(text.utf8_string().c_str());
    // The record span is passed to RecordEdit before any byte of the image changes.
    RecordEdit(unsigned(recordAt), recordWidth);
    // The number is written least significant byte first: 0x1234 with storeWidth 2 puts 0x34 at at
    // and 0x12 at at + 1.
    for (unsigned i = 0; i < row.storeWidth; ++i) m_image[at + i] = static_cast<unsigned char>(number >> (8 * i));
    if (row.editLine) {
        char line[128];
        // The row's editLine format receives the byte offset and the stored number, both as
        // unsigned long.
        std::snprintf(line, sizeof line, row.editLine, static_cast<unsigned long>(at), static_cast<unsigned long>(number));
        OutputDebugStringA(line);
    }
}

wxString RegisterRows::ValueText(int index, int value) const {
    const Row& row = m_rows[index];
    const State& state = m_state[index];
    // A value index out of range yields an empty string.
    if (value < 0 || value >= int(state.values.size())) return wxString();
    if (row.kind == Value::Text) return static_cast<wxStaticText*>(state.values[value])->GetLabel();
    return static_cast<wxTextCtrl*>(state.values[value])->GetValue();
}

}  // namespace regpage
