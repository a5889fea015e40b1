// Test support for the register pages: a real page under a frame, the frame's shared image,
// and edits made the way typing reaches the handlers (a value change of the box raises its
// text-updated event, which the page's static event table routes to the row's handler).
#pragma once

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "pagekit/page_protocol.h"
#include "pages/engine/register_rows.h"

namespace regtest {

// The frame's image of one function: g_pCfgImage and g_nCfgSize point at it while it lives;
// pending edits are cleared and editing is off, as after the frame's fill.
class Image {
public:
    explicit Image(int size = 0x1000) : m_bytes(size, 0) {
        g_pCfgImage = m_bytes.data();
        g_nCfgSize = size;
        std::memset(g_ucModifiedWidth, 0, sizeof g_ucModifiedWidth);
        g_blEditEnabled = false;
    }
    ~Image() {
        if (g_pCfgImage == m_bytes.data()) {
            g_pCfgImage = nullptr;
            g_nCfgSize = 0;
        }
        g_blEditEnabled = false;
    }
    unsigned char* data() { return m_bytes.data(); }
    unsigned char& operator[](size_t i) { return m_bytes[i]; }
    int size() const { return int(m_bytes.size()); }
    void Put(size_t offset, std::initializer_list<int> bytes) {
        for (int b : bytes) m_bytes.at(offset++) = static_cast<unsigned char>(b);
    }
    void Put32(size_t offset, uint32_t value) {
        for (int i = 0; i < 4; ++i) m_bytes.at(offset + i) = static_cast<unsigned char>(value >> (8 * i));
    }
    void Put16(size_t offset, uint16_t value) {
        m_bytes.at(offset) = static_cast<unsigned char>(value);
        m_bytes.at(offset + 1) = static_cast<unsigned char>(value >> 8);
    }
    std::vector<unsigned char> Bytes() const { return m_bytes; }

private:
    std::vector<unsigned char> m_bytes;
};

// A top-level window that holds the page under test.
template <typename Page>
class Host {
public:
    Host() {
        frame = new wxFrame(nullptr, wxID_ANY, "pages");
        page = new Page(frame);
        frame->Show();
    }
    ~Host() { frame->Destroy(); }
    wxFrame* frame;
    Page* page;
};

// The row whose value control (or one of whose stacked values) has this window id.
inline int RowOf(regpage::RegisterRows& rows, int valueId) {
    for (int r = 0; r < rows.RowCount(); ++r) {
        const regpage::Row& entry = rows.Entry(r);
        if (entry.kind != regpage::Value::None && valueId >= entry.valueId && valueId < entry.valueId + entry.count)
            return r;
    }
    ADD_FAILURE() << "no row has value id " << valueId;
    return 0;
}

inline std::string OffsetText(regpage::RegisterRows& rows, int valueId) {
    return rows.OffsetLabel(RowOf(rows, valueId))->GetLabel().ToStdString();
}

// What the value control with this id shows.
inline std::string ValueText(wxWindow* page, int valueId) {
    wxWindow* w = page->FindWindow(valueId);
    if (!w) {
        ADD_FAILURE() << "no control with id " << valueId;
        return "";
    }
    if (auto* box = dynamic_cast<wxTextCtrl*>(w)) return box->GetValue().ToStdString();
    return w->GetLabel().ToStdString();
}

inline bool RowEnabled(regpage::RegisterRows& rows, int valueId) {
    int r = RowOf(rows, valueId);
    return rows.NameLabel(r)->IsThisEnabled() && rows.OffsetLabel(r)->IsThisEnabled() &&
           rows.ValueControl(r, valueId - rows.Entry(r).valueId)->IsThisEnabled();
}
inline bool RowDisabled(regpage::RegisterRows& rows, int valueId) {
    int r = RowOf(rows, valueId);
    return !rows.NameLabel(r)->IsThisEnabled() && !rows.OffsetLabel(r)->IsThisEnabled() &&
           !rows.ValueControl(r, valueId - rows.Entry(r).valueId)->IsThisEnabled();
}

// Changes the text of the box with this id while editing is enabled, as typing does.
inline void Type(wxWindow* page, int valueId, const char* text) {
    auto* box = dynamic_cast<wxTextCtrl*>(page->FindWindow(valueId));
    ASSERT_NE(box, nullptr) << "no box with id " << valueId;
    bool was = g_blEditEnabled;
    g_blEditEnabled = true;
    box->SetValue(text);
    g_blEditEnabled = was;
}

// The entries of g_ucModifiedWidth that are not 0, as (offset, width) pairs.
inline std::vector<std::pair<int, int>> Recorded() {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < 4096; ++i)
        if (g_ucModifiedWidth[i]) out.emplace_back(i, g_ucModifiedWidth[i]);
    return out;
}
// The entries one register of `width` bytes at `offset` records.
inline std::vector<std::pair<int, int>> Register(int offset, int width) {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < width; ++i) out.emplace_back(offset + i, width);
    return out;
}

// The offsets at which two byte images differ.
inline std::vector<int> Changed(const std::vector<unsigned char>& before, const std::vector<unsigned char>& after) {
    std::vector<int> out;
    for (size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (before[i] != after[i]) out.push_back(int(i));
    return out;
}

}  // namespace regtest
