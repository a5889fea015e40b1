// The register-page engine: every register page keeps its rows as a constant table next to
// its class and hands it to one RegisterRows, which builds the controls, fills them from the
// configuration image and stores the user's edits back into it.
//
// A row is one register (or a short stack of dwords) of the selected function: a name label,
// an offset label "(XXX)" and a value control (a hex box, a bordered static text, or a plain
// text box). The page's fill decides where each row's register lies (a fixed offset, one of a
// few layouts chosen by the data, or an offset inside a capability the fill has found) and
// calls Show(row, offset); a row whose register is absent, or does not lie wholly inside the
// image, is Reset: "(000)", its initial zeros, and disabled.
//
// The engine keeps each row's register offset as a number beside its label; an edit is stored
// only through that number, never read back from the label text. Handlers named by the pages
// are thin members that call Store(value id); the logic lives here once.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <wx/defs.h>
#include <wx/sizer.h>
#include <wx/string.h>
#include <wx/textctrl.h>

class SampleControls;
class wxPanel;
class wxStaticText;
class wxWindow;

namespace regpage {

// The value control of a row.
enum class Value : uint8_t {
    HexBox,    // wxHexTextCtrl: hexadecimal digits only, red when typed
    Text,      // bordered static text: read-only
    PlainBox,  // wxPlainTextCtrl: any character, up to the typing limit (some bridges and UARTs)
    None,      // no offset label and no value: a spacer row holding one empty name label
};

// Sizer flags that the row layouts use.
inline constexpr int kLabelFlags = 0x0070;    // wxLEFT | wxRIGHT | wxTOP
inline constexpr int kValueFlags = 0x8070;    // wxFIXED_MINSIZE | wxLEFT | wxRIGHT | wxTOP
inline constexpr int kAlignBottom = 0x0400;   // wxALIGN_BOTTOM
inline constexpr int kCentreVertical = 0x0800;  // wxALIGN_CENTER_VERTICAL
inline constexpr int kGrow = 0x2000;          // wxEXPAND

// One row of a page's table. Build rows with the helpers below and refine them with the
// chained setters, so that a table reads like the register list it stands for.
struct Row {
    const char* name = "";
    Value kind = Value::Text;
    int valueId = wxID_STATIC;  // the value control's window id; a stack's values take the ids that follow
    int nameId = wxID_STATIC;
    int offsetId = wxID_STATIC;
    int offset = 0;             // the register's offset: fixed, or within its capability (the page decides)
    uint8_t digits = 8;         // digits shown; also the initial zeros unless `initial` is set
    uint8_t readWidth = 4;      // bytes read, little-endian
    int8_t readDelta = 0;       // the shown value is read this far from the row's offset
    uint8_t shift = 0;          // and shifted right this far before it is shown
    uint8_t maxLength = 0;      // typing limit of a box; 0: `digits`
    uint8_t storeWidth = 0;     // bytes an edit stores at the row's offset; 0: edits are not stored
    int8_t recordDelta = 0;     // the edit is recorded for "Set" from this far from where it is stored
    uint8_t recordWidth = 0;    // and this wide; 0: the stored width
    uint8_t count = 1;          // values stacked one below the other, one dword apart
    int16_t width = 64;         // value control's minimum size (it grows to show its digits)
    int16_t height = 16;
    int16_t nameHeight = -1;
    int nameFlags = kLabelFlags;
    int valueFlags = kValueFlags;
    int rowFlags = 0;
    const char* initial = nullptr;    // initial and reset text; null: `digits` zeros
    const char* tooltip = nullptr;    // the value control's tooltip
    const char* editLine = nullptr;   // debugger line of an edit, given the offset and the value ("%lx", "%lx")
    bool builtDisabled = false;       // created disabled (rows that are never filled)
    bool blackName = false;           // name label drawn in black
    bool labelBuilt = false;          // offset label created with "(XXX)" of `offset` rather than "(000)"
    uint8_t valueBorder = 4;          // border around the value control in its row

    constexpr Row Ids(int name_, int offset_) const { Row r = *this; r.nameId = name_; r.offsetId = offset_; return r; }
    constexpr Row Size(int w, int h = 16) const { Row r = *this; r.width = int16_t(w); r.height = int16_t(h); return r; }
    constexpr Row Digits(int d) const { Row r = *this; r.digits = uint8_t(d); return r; }
    constexpr Row MaxLength(int n) const { Row r = *this; r.maxLength = uint8_t(n); return r; }
    constexpr Row Initial(const char* text) const { Row r = *this; r.initial = text; return r; }
    constexpr Row NameFlags(int f) const { Row r = *this; r.nameFlags = f; return r; }
    constexpr Row ValueFlags(int f) const { Row r = *this; r.valueFlags = f; return r; }
    constexpr Row RowFlags(int f) const { Row r = *this; r.rowFlags = f; return r; }
    constexpr Row Stack(int n) const { Row r = *this; r.count = uint8_t(n); r.nameHeight = 84; return r; }
    constexpr Row NameHeight(int h) const { Row r = *this; r.nameHeight = int16_t(h); return r; }
    constexpr Row Stores(int w) const { Row r = *this; r.storeWidth = uint8_t(w); return r; }
    constexpr Row Records(int delta, int w) const { Row r = *this; r.recordDelta = int8_t(delta); r.recordWidth = uint8_t(w); return r; }
    constexpr Row ToolTip(const char* text) const { Row r = *this; r.tooltip = text; return r; }
    constexpr Row EditLine(const char* format) const { Row r = *this; r.editLine = format; return r; }
    constexpr Row BuiltDisabled() const { Row r = *this; r.builtDisabled = true; return r; }
    constexpr Row BlackName() const { Row r = *this; r.blackName = true; return r; }
    constexpr Row Offset(int o) const { Row r = *this; r.offset = o; return r; }
    constexpr Row LabelBuilt() const { Row r = *this; r.labelBuilt = true; return r; }
    constexpr Row ValueBorder(int b) const { Row r = *this; r.valueBorder = uint8_t(b); return r; }
};

// A hex box for a register of `width` bytes (2 digits a byte, 8 pixels a digit) whose edits
// are stored at that width.
constexpr Row Box(const char* name, int offset, int valueId, int width) {
    Row r;
    r.name = name;
    r.kind = Value::HexBox;
    r.valueId = valueId;
    r.offset = offset;
    r.digits = uint8_t(2 * width);
    r.readWidth = uint8_t(width);
    r.storeWidth = uint8_t(width);
    r.width = int16_t(16 * width);
    return r;
}

// A read-only register of `width` bytes shown in a bordered static text.
constexpr Row Text(const char* name, int offset, int valueId, int width) {
    Row r = Box(name, offset, valueId, width);
    r.kind = Value::Text;
    r.storeWidth = 0;
    return r;
}

// A hex box whose edits no handler stores (kept only where a page has such a box).
constexpr Row UnstoredBox(const char* name, int offset, int valueId, int width) {
    Row r = Box(name, offset, valueId, width);
    r.storeWidth = 0;
    return r;
}

// A plain text box (any character may be typed) for a register of `width` bytes whose edits
// are stored at that width; MaxLength limits typing only, never a value the page sets.
constexpr Row PlainBox(const char* name, int offset, int valueId, int width) {
    Row r = Box(name, offset, valueId, width);
    r.kind = Value::PlainBox;
    return r;
}

// The header row of a classic capability: the label shows the capability's offset, the value
// its next pointer (the byte after the id) as "00" and two digits.
constexpr Row ClassicHeader(const char* name, int valueId) {
    Row r = Text(name, 0, valueId, 1);
    r.digits = 4;
    r.readDelta = 1;
    r.width = 32;
    r.valueFlags = kValueFlags | kAlignBottom;
    return r;
}

// The header row of an extended capability: the value is the next capability's offset, bits
// 31:20 of the header dword, in four digits.
constexpr Row ExtendedHeader(const char* name, int valueId) {
    Row r = Text(name, 0, valueId, 4);
    r.digits = 4;
    r.shift = 20;
    r.width = 32;
    r.valueFlags = kValueFlags | kAlignBottom;
    return r;
}

// The spacer row: one empty name label.
constexpr Row Spacer() {
    Row r;
    r.kind = Value::None;
    return r;
}

// One layout of a page that serves several chips: the value that chooses it (a device id, or
// the image's first dword) and each row's configuration offset in it, in table order; a row
// beyond the list, or at kAbsent, is not part of the layout and is Reset.
inline constexpr int kAbsent = -1;
struct Layout {
    uint32_t key;
    std::span<const int> offsets;
};
// The layout of this key, or null.
const Layout* FindLayout(std::span<const Layout> layouts, uint32_t key);

// The items of a page's top sizer, left to right.
struct Item {
    enum Kind { Separator, Column, EmptySizer } kind;
    int first = 0;  // Column: the rows it holds, first to last (indices into the table)
    int last = -1;
};
constexpr Item Separator() { return {Item::Separator}; }
constexpr Item Column(int first, int last) { return {Item::Column, first, last}; }
constexpr Item EmptySizer() { return {Item::EmptySizer}; }

class RegisterRows {
public:
    explicit RegisterRows(std::span<const Row> rows);

    // Builds the page: its help text and tooltip (no caption: none), its horizontal top sizer
    // with the items of `layout`, and every row's controls in table order.
    void Build(wxPanel* page, const char* caption, std::span<const Item> layout);

    // The size the page of these rows and this layout needs (its sizer's minimum), as Build
    // would lay it out, found without building it (see controls/page_placement.h).
    static wxSize Measure(std::span<const Row> rows, std::span<const Item> layout, SampleControls& samples);

    // A fill runs between Begin and End: Begin keeps the image (of g_nCfgSize bytes) for the
    // reads of the fill and for the edits that follow; text changes made by the fill are never
    // taken for edits, whatever g_blEditEnabled says.
    void Begin(unsigned char* image);
    void End();
    class Fill {
    public:
        Fill(RegisterRows& rows, unsigned char* image) : m_rows(rows) { m_rows.Begin(image); }
        ~Fill() { m_rows.End(); }
        Fill(const Fill&) = delete;
        Fill& operator=(const Fill&) = delete;

    private:
        RegisterRows& m_rows;
    };

    // Shows the row's register at configuration offset `offset` and enables the row. A row
    // whose register (every value it reads, and every register its edits store or record)
    // does not lie wholly inside the image is Reset instead; the answer tells which.
    bool Show(int row, long offset);
    // Shows rows `first` to `last` (table order) at `base` plus their table offsets: the rows
    // of a capability at the offset where a walk of its list found it.
    void ShowRows(int first, int last, long base);
    // Shows every row at its table offset; a row outside the image is Reset.
    void ShowTable() { ShowRows(0, RowCount() - 1, 0); }
    // Shows every row at its offset in the layout; the rows it leaves out are Reset.
    void ShowLayout(const Layout& layout);
    // The fill of a page whose registers lie at fixed offsets: shows every row at its table
    // offset. A row outside the image is Reset all the same, but its offset label keeps naming
    // the register, so that the user sees which register the image does not reach.
    void ShowFixed();
    // "(000)", the initial text, the table's name, and the row's controls disabled.
    void Reset(int row);
    // Every row Reset. Inside a fill, a row is reset when the fill ends unless the fill shows
    // it first, so that a row shown again goes from its old register straight to its new one
    // (the toolkit lays out each changed text once, not twice); its offset is -1 at once.
    void ResetAll();
    // The enabled state of a shown row's three controls, where a page sets it itself.
    void Enable(int row, bool name, bool offsetLabel, bool value);
    // Shows another name for the row until the next Reset (a layout that names the register
    // otherwise).
    void Rename(int row, const char* name);

    // Bounded reads of the image of the current fill: Has tells whether `width` bytes at
    // `offset` exist; Read gives them little-endian, or 0 when they do not.
    bool Has(long offset, unsigned width) const;
    uint32_t Read(long offset, unsigned width) const;
    const unsigned char* Image() const { return m_image; }
    int ImageSize() const { return m_size; }

    // An edit of the value control with this window id (the first row and value that carry
    // it): stores the box's value into the image at the row's register and records it for
    // "Set". Nothing happens while g_blEditEnabled is clear, during a fill, for a row that is
    // not shown, or when the image of the last fill is no longer the frame's image.
    void Store(int valueId);
    void StoreRow(int row, int value = 0);

    // What the page shows (tests and diagnostics).
    int RowCount() const { return int(m_rows.size()); }
    const Row& Entry(int row) const { return m_rows[row]; }
    long Offset(int row) const { return m_state[row].offset; }  // -1 while the row is reset
    wxStaticText* NameLabel(int row) const { return m_state[row].name; }
    wxStaticText* OffsetLabel(int row) const { return m_state[row].offsetLabel; }
    wxWindow* ValueControl(int row, int value = 0) const { return m_state[row].values[value]; }
    wxString ValueText(int row, int value = 0) const;

private:
    struct State {
        wxStaticText* name = nullptr;
        wxStaticText* offsetLabel = nullptr;
        std::vector<wxWindow*> values;
        long offset = -1;
        bool renamed = false;
        bool pending = false;  // ResetAll inside a fill: Reset when the fill ends, unless shown
    };

    // The builder of Build and Measure: lays the rows out in `page` with its placement.
    template <class Place>
    void Lay(Place& place, typename Place::Window* page, std::span<const Item> layout);

    bool Fits(const Row& row, long offset) const;
    void RestoreName(int row);
    void Settle(int row);
    wxString InitialText(const Row& row) const;
    void SetValueText(const Row& row, wxWindow* control, const wxString& text);

    std::span<const Row> m_rows;
    std::vector<State> m_state;
    unsigned char* m_image = nullptr;
    int m_size = 0;
    int m_filling = 0;
};

// Reads `width` (1 to 4) bytes little-endian.
uint32_t ReadLE(const unsigned char* bytes, unsigned width);

}  // namespace regpage
