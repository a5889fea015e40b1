// Test support for the "Misc" pages of the bridges and small switches: what one row of a page
// shows, compared with the simulated function's own registers.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "chip_page_support.h"

namespace misctest {

inline std::string OffsetLabel(long offset) {
    char text[16];
    std::snprintf(text, sizeof text, "(%03X)", unsigned(offset));
    return text;
}

inline bool InNotebook(frametest::FrameRun& run, wxWindow* page) {
    for (wxWindow* p : run.Pages())
        if (p == page) return true;
    return false;
}

// The row shows the register at `offset` of the frame's image (as the function held it when
// the image was read), with its label, and stores through that offset.
inline void ExpectShows(regpage::RegisterRows& rows, int r, long offset) {
    const regpage::Row& row = rows.Entry(r);
    SCOPED_TRACE(std::string(row.name) + " at " + OffsetLabel(offset));
    EXPECT_EQ(rows.Offset(r), offset);
    EXPECT_EQ(rows.OffsetLabel(r)->GetLabel().ToStdString(), OffsetLabel(offset));
    ASSERT_LE(offset + row.readWidth, g_nCfgSize);
    EXPECT_EQ(rows.ValueText(r).ToStdString(), chiptest::Hex(regpage::ReadLE(g_pCfgImage + offset, row.readWidth), row.digits));
    EXPECT_TRUE(rows.NameLabel(r)->IsThisEnabled());
    EXPECT_TRUE(rows.OffsetLabel(r)->IsThisEnabled());
}

// The row is reset: "(000)", zeros, no register behind it; `labelsEnabled` tells whether its
// labels stay enabled (its value control never is).
inline void ExpectReset(regpage::RegisterRows& rows, int r, bool labelsEnabled = false) {
    const regpage::Row& row = rows.Entry(r);
    SCOPED_TRACE(row.name);
    EXPECT_EQ(rows.Offset(r), -1);
    EXPECT_EQ(rows.OffsetLabel(r)->GetLabel().ToStdString(), "(000)");
    EXPECT_EQ(rows.ValueText(r).ToStdString(), std::string(row.digits, '0'));
    EXPECT_EQ(rows.NameLabel(r)->IsThisEnabled(), labelsEnabled);
    EXPECT_EQ(rows.OffsetLabel(r)->IsThisEnabled(), labelsEnabled);
    EXPECT_FALSE(rows.ValueControl(r)->IsThisEnabled());
}

}  // namespace misctest
