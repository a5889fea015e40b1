// The engine of the EEPROM pages. A page is described by const tables: its fields (label,
// byte offset, width, box kind, window identifier, size), its per-port grids, the layout of
// its sizers, the bytes that every collect writes whatever the boxes hold, and its default
// content. One builder makes the controls from the tables; one show, one collect and one
// default-content routine move values between an EEPROM image (kEepromImageSize bytes) and the controls.
//
// A field is a run of 1 to 4 bytes of the image at any byte offset, little-endian (the byte
// at the lowest offset is the least significant). It is shown in upper-case hexadecimal,
// two digits per byte, and collected by the strict reading of hex_strict.h: a box whose text
// is not a hexadecimal number makes the whole collect fail and change nothing. A box the user
// emptied (nothing but blanks in it) collects 0, so that emptying a box zeroes its field.
//
// Bit fields (check boxes and read-only combo boxes) share whole bytes: a collect writes the
// bits each control stands for and leaves every other bit of the byte as the image holds it,
// so that a page writes back only what it shows.
//
// A page class (see eeprom_su68.h/.cpp) is made with the shell of eeprom_page_shell.h: it
// derives from wxScrolledWindow (a wxPanel that scrolls, created by CreatePagePanel of
// controls/page_panel.h), holds an EepromPage, keeps its PageSpec as const data in its source file, and forwards to
// it: CreateControls to Build, ShowEEPROM to Show, CollectEEPROM to Collect (answering its
// CollectResult), LoadDefaultEEPROM to LoadDefault. Its PageBinding for the frame is
// eepage::Binding<Page>::value (eeprom_binding.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include <wx/panel.h>
#include <wx/sizer.h>

#include "hw/eeprom_image.h"
#include "pagekit/collect_result.h"

class SampleControls;
class wxStaticText;
class wxTextCtrl;

namespace eepage {

constexpr int kMaxPorts = 6;
constexpr uint16_t kNoField = 0xFFFF;  // a grid box that stands for no field
constexpr int kDefault = -1;           // a flag, border or width the engine chooses

enum class Kind : uint8_t {
    Hex,     // wxHexTextCtrl: hexadecimal digits only, edits in red
    Plain,   // wxPlainTextCtrl: any character, the text keeps its colour
    Check,   // check box for one bit
    Choice,  // read-only combo box for a group of bits
};

// One choice of a read-only combo box. The choice shown for a byte is the first whose
// `match` bits of the byte equal its own `value` bits (match 0: a choice that takes every
// byte no earlier choice took); collecting puts its `value` bits into the `match` bits of the
// byte (match 0: into all the box's bits) and leaves its other bits as they are. The box's
// bits are those its choices match and set. Bits that hold a value no choice stands for are
// shown as that value, an entry of its own after the choices, and collected as they are
// until the user picks a choice.
struct Choice {
    const char* label;
    uint8_t value;
    uint8_t match;
};

struct Field {
    const char* label;  // the name label (a check box's own text); null: the box has none
    uint16_t offset;    // first byte in the image
    uint8_t width;      // bytes, 1 to 4 (check and combo boxes: 1)
    Kind kind;
    int id;                       // window identifier
    uint8_t digits = 0;           // typing limit and initial zeros; 0: two per byte
    int16_t boxWidth = 0;         // pixels, a minimum (0: 8 per digit; combo/check: -1 default)
    uint8_t showDigits = 0;       // fewest digits shown; 0: two per byte
    uint8_t bit = 0;              // check box: the bit of the byte at `offset`
    std::span<const Choice> choices = {};  // combo box: its choices, in order
    const char* initial = nullptr;         // initial box text where it is not `digits` zeros
};

// A row of a per-port grid: one box per port, the field of port p at offsets[p] (kNoField for
// a box that shows nothing and stays disabled once shown).
struct GridRow {
    const char* label;
    uint8_t width;                                // bytes of each box's field
    std::array<uint16_t, kMaxPorts> offsets;      // by port
    int idStep;                                   // box id = Grid::idBase[p] + idStep
    uint8_t alwaysDisabled = 0;                   // bit p: the box of port p is never enabled
    int labelFlags = kDefault;                    // this row's label (kDefault: the grid's labelFlags)
    int spacerFlags = kDefault;                   // this row's spacers (kDefault: the grid's spacerFlags)
};

enum class DisableAt : uint8_t { Build, Show };

// A per-port grid: an optional heading row ("Port 0", ...) and its rows; columns of ports that
// the shown device lacks are disabled, show nothing and are not collected.
struct Grid {
    std::span<const GridRow> rows;
    int ports;
    std::array<int, kMaxPorts> idBase;
    std::span<const char* const> headings;  // heading texts by port; empty: no heading row
    int labelWidth;                         // row labels and the empty heading cell
    int headingWidth;
    std::array<int16_t, 5> boxWidth;        // pixels, by field width in bytes
    Kind kind = Kind::Hex;                  // Hex or Plain
    const char* spacer = nullptr;           // in rows of 1-byte fields, after every box but the last
    int spacerWidth = 0;
    int (*livePorts)(uint16_t deviceId) = nullptr;  // ports the device has (null: all)
    DisableAt alwaysDisabledAt = DisableAt::Build;
    int rowFlags = wxLEFT | wxRIGHT | wxTOP, rowBorder = 5;
    int labelFlags = wxLEFT | wxRIGHT, labelBorder = 5;
    int boxFlags = wxFIXED_MINSIZE | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, boxBorder = 4;
    int headingRowFlags = wxLEFT | wxRIGHT | wxTOP, headingRowBorder = 5;
    int headingFlags = wxLEFT | wxRIGHT, headingBorder = 5;
    int spacerFlags = wxLEFT | wxRIGHT, spacerBorder = 5;
};

// The layout, as a script of sizer steps. The first box sizer opened becomes the page's
// sizer; each later one is added to the sizer open at that point, and End closes it.
enum class Op : uint8_t {
    VBox, HBox,  // open a box sizer
    Group,       // open a vertical static box sizer around an empty static box
    End,         // close the sizer opened last
    Label,       // a static text: text, width, style
    Control,     // the control of field `field`
    HLine, VLine,
    Row,       // row template: a horizontal sizer of the field's label (200 wide) and its control
    Rows,      // a Row for each field from `field` to `last`, in order, all with this item's settings
    TopField,  // a top-row field: a horizontal sizer of the label at its natural size and the control
    Caption,   // a row that holds a label alone ("Group 1")
    Grid,      // grid `field` of the page
};

struct Item {
    Op op;
    int field = -1;            // Control, Row, TopField: field index (Rows: the first); Grid: grid index
    int flags = kDefault;      // sizer flags of the item (of the row sizer for Row/TopField/Caption)
    int border = kDefault;
    const char* text = nullptr;  // Label, Caption
    int width = kDefault;        // label width in pixels (Label, Row, Caption)
    long style = 0;              // Label, Row, TopField, Caption: static text style
    int boxFlags = kDefault;     // Row, TopField: flags of the value control
    int boxBorder = kDefault;
    int labelFlags = kDefault;   // Row, TopField, Caption: flags of the name label
    int labelBorder = kDefault;
    int last = -1;             // Rows: the last field of the run
};

// Bytes that every successful collect writes, whatever the boxes hold (a signature word).
struct FixedBytes {
    uint16_t offset;
    std::array<uint8_t, 4> bytes;
    uint8_t count;
};

enum class IdSource : uint8_t { VendorId, DeviceId };

// Where the default content takes the ids it is given: a little-endian word at `offset`.
struct IdPlace {
    uint16_t offset;
    IdSource source;
};

struct Defaults {
    std::span<const uint8_t> bytes;  // the default content from byte 0; the rest is zero
    std::span<const IdPlace> ids;
    // Any further id-dependent bytes, applied after the ids.
    void (*adjust)(uint16_t vendorId, uint16_t deviceId, uint8_t* content) = nullptr;
    // Bytes of the default content copied into the image from byte 0; 0: the defaults are
    // only shown, and reach the image when a collect takes them from the boxes.
    size_t copyLength = 0;
};

// One value of a default content: `width` bytes, little-endian, at `offset`.
struct DefaultValue {
    uint16_t offset;
    uint8_t width;
    uint32_t value;
};

// The bytes of a default content given as values (every other byte zero), for
// Defaults::bytes: the table reads as the chip's default column, field by field.
template <size_t Size>
constexpr std::array<uint8_t, Size> DefaultBytes(std::initializer_list<DefaultValue> values) {
    std::array<uint8_t, Size> bytes{};
    for (const DefaultValue& v : values)
        for (unsigned i = 0; i < v.width; ++i) bytes.at(size_t(v.offset) + i) = uint8_t(v.value >> (8 * i));
    return bytes;
}

struct PageSpec {
    const char* className;
    const char* caption;  // help text (and tooltip when `tooltip`); null: none
    bool tooltip;
    std::span<const Field> fields;  // in member order; show and collect visit them in this order
    std::span<const Grid> grids;
    std::span<const Item> layout;
    std::span<const FixedBytes> fixed;
    Defaults defaults;
    // A page whose fields move with a flag: the field table of each layout, all of the same
    // length as `fields` and in the same order, and the function that picks one (read at the
    // build and at every show and collect). Empty: always `fields`.
    std::span<const std::span<const Field>> variants = {};
    int (*variant)() = nullptr;
    // Called with the layout's index each time the page is laid out in a layout: at the build
    // and at every change of layout after it.
    void (*laidOut)(int layout) = nullptr;
};

// A label that the tables give a width (the width, the label, whether a grid holds it).
template <class Text>
struct SizedLabel {
    int width;
    Text* label;
    bool inGrid;
};

// The controls of one built page and the operations over its tables. A page class holds one
// and forwards CreateControls, ShowEEPROM, CollectEEPROM and LoadDefaultEEPROM to it.
class EepromPage {
public:
    // Builds the caption, sizers and controls of `spec` on `panel` (the page's CreateControls).
    // The tables' pixel sizes are minimums: labels the tables give one width keep one width,
    // as wide as the longest of their texts needs, and a grid's port columns line up under
    // their headings.
    void Build(wxPanel* panel, const PageSpec& spec);

    // The size a page of `spec` laid out in `layout` (an index into its variants; -1 for
    // `fields`) needs, its sizer's minimum, as Build would lay it out, found without building
    // it (see controls/page_placement.h).
    static wxSize Measure(const PageSpec& spec, int layout, SampleControls& samples);
    // The layouts a page of `spec` can be laid out in: its variants, or its one field table.
    static int LayoutCount(const PageSpec& spec);
    // The size of the page in the largest of its layouts (each dimension its largest).
    static wxSize MeasureLargest(const PageSpec& spec, SampleControls& samples);
    // Marks the bytes of the image that a page of `spec` shows for the device, in the layout
    // the variant picker names now: the bytes of its fields and of its grids' live boxes,
    // which a collect writes, and its fixed bytes. A byte of no field is neither shown nor
    // collected.
    static void MarkPageBytes(const PageSpec& spec, uint16_t deviceId, bool* bytes);
    // The layout the page is laid out in (-1: `fields`).
    int LayoutInForce() const { return m_layout; }

    // Shows every field of the image; reads only the fields' bytes. `deviceId` chooses the
    // live port columns of the grids. When the variant picker names another layout than the
    // one the page is laid out in, the page is laid out anew first (FollowLayout).
    void Show(uint16_t deviceId, const unsigned char* image);

    // Collects every field into the image, and the fixed bytes; an empty box collects 0.
    // When a live box's text is not a hexadecimal number, or a live combo box has nothing
    // selected, nothing is written: the image keeps every byte, the first such control (in
    // page order) is brought into view and focused (a text box with its text selected), and
    // the answer is refused with the field's name and the reason.
    // When the picker names another layout than the one the boxes were filled in, the boxes
    // are first taken at the fields their labels name, the page is laid out anew and shows
    // what was taken, and that is collected: what the page shows is what it collects.
    CollectResult Collect(uint16_t deviceId, unsigned char* image);
    // (A text box's number must fit its field: one with more digits than the field holds is
    // refused as well, naming the field.)

    // Marks (ORs into `bits`, one mask a byte) the bits of the image the page means whatever
    // the chip holds: those the user edited since the page last showed an image (every bit of
    // a text box's field that was typed into, pasted into or changed otherwise than by a show,
    // the same text typed again included; the bit of a check box and the bits of a combo box
    // the user changed), and the fixed bytes every collect writes. Only the live boxes of the
    // device count.
    void MarkMeantBits(uint16_t deviceId, uint8_t* bits) const;

    // Builds the default content for the ids, copies its first `copyLength` bytes into the
    // image, and shows it.
    void LoadDefault(uint16_t vendorId, uint16_t deviceId, unsigned char* image);

    // The default content for the ids (a whole image), as LoadDefault shows it.
    std::array<uint8_t, kEepromImageSize> DefaultContent(uint16_t vendorId, uint16_t deviceId) const;

    // The control of field `index` (in the order of the field table), or of a grid box.
    wxWindow* FieldControl(size_t index) const;
    wxWindow* GridControl(size_t grid, size_t row, size_t port) const;
    const PageSpec& Spec() const { return *m_spec; }

    // The field table of the layout in force: the one the page was last laid out in
    // (`fields`, or a variant).
    std::span<const Field> CurrentFields() const;

    // Lays the page out in the layout the variant picker names, when it is not the layout in
    // force: each name label takes its field's text, each text box its field's typing limit
    // and size, and the labels outside the grids their widths, as a page built in that layout
    // has them. Show and Collect call it; nothing happens while the layout stays.
    void FollowLayout();

private:
    struct Slot {
        wxWindow* control = nullptr;
        wxStaticText* label = nullptr;     // the name label that a Row or TopField made for it
        int field = -1;  // index into the current field table, or -1 for a grid box
        int grid = -1, row = -1, port = -1;
        bool alwaysDisabled = false;
        Kind builtKind = Kind::Hex;   // the kind of control built for the slot
        unsigned long maxLength = 0;  // text boxes: the typing limit
        // Combo boxes: the box's bits as the last show found them, when no choice stands for
        // them (then shown as an entry of their own after the choices).
        bool otherValue = false;
        uint8_t otherBits = 0;
        // What the last show put into the control, and whether the user changed it since.
        wxString shownText;
        bool shownCheck = false;
        int shownChoice = -1;
        bool edited = false;
    };
    struct Value {  // what a slot stands for in the current layout
        bool hasField = false;
        Kind kind = Kind::Hex;
        uint16_t offset = 0;
        uint8_t width = 0;
        uint8_t showDigits = 0;
        uint8_t bit = 0;
        std::span<const Choice> choices;
    };

    Value ValueOf(const Slot& slot) const;
    // The layout the variant picker names now (-1: the page has one layout).
    static int PickedLayout(const PageSpec& spec);
    // The builder of Build and Measure: lays the page out in `layout` with its placement.
    template <class Place>
    void Lay(Place& place, typename Place::Window* panel, const PageSpec& spec, int layout);
    CollectResult CollectInto(uint16_t deviceId, unsigned char* image);
    // How a refused collect names a control: its label as the page shows it (a grid box: the
    // row's label and the port's heading).
    wxString NameOf(const Slot& slot, const Value& value) const;
    // The live ports of each grid for the device (a grid without a picker: all its ports).
    std::vector<int> LivePorts(uint16_t deviceId) const;
    bool IsLive(const Slot& slot, int livePorts[]) const;
    void ShowSlot(Slot& slot, const Value& value, const unsigned char* image);
    // Shows the image in every slot, in the layout the picker names, keeping what the user
    // edited before (Show forgets it; a collect that lays the page out anew keeps it).
    void ShowAll(uint16_t deviceId, const unsigned char* image);
    // Notes the user's changes of each control (a change made by a show is none).
    void WatchEdits();
    bool EditedByUser(const Slot& slot) const;
    void Focus(wxWindow* control);

    const PageSpec* m_spec = nullptr;
    wxPanel* m_panel = nullptr;
    int m_layout = -1;                    // the layout in force (-1: `fields`)
    std::vector<Slot> m_slots;            // fields first (in table order), then grid boxes
    std::vector<size_t> m_gridStart;      // first slot of each grid
    // The labels that the tables give a width.
    std::vector<SizedLabel<wxStaticText>> m_sizedLabels;
    // The bits the user edited in an earlier layout, since the last Show.
    std::array<uint8_t, kEepromImageSize> m_userBits{};
};

// Reads the little-endian value of `width` bytes at `offset`; stores one.
uint32_t ReadField(const unsigned char* image, unsigned offset, unsigned width);
void WriteField(unsigned char* image, unsigned offset, unsigned width, uint32_t value);

}  // namespace eepage
