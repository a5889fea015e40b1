// Test support for register pages through the real main window: what "Set" wrote to the
// simulated function, and a walk over every editable row of a page that types a value into
// it, runs "Set" and checks that exactly the row's register reached the function, at the
// offset its label shows and with the width its edit records.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "frame_support.h"
#include "regpage_support.h"

namespace chiptest {

// The bytes the function received in configuration writes since the log was last cleared, by
// offset (the driver may reach a register in dwords or bytes, as its alignment allows). A
// byte written twice is a failure of its own.
inline std::map<uint32_t, int> BytesWritten(machine::SimMachine& m, const machine::Bdf& bdf) {
    std::map<uint32_t, int> out;
    for (const machine::ConfigAccess& a : m.Log()) {
        if (!a.write || !(a.bdf == bdf)) continue;
        for (int i = 0; i < a.width; ++i) {
            EXPECT_EQ(out.count(a.offset + i), 0u) << "byte 0x" << std::hex << a.offset + i << " written twice";
            out[a.offset + i] = int((a.value >> (8 * i)) & 0xFF);
        }
    }
    return out;
}

// The bytes the function answered in its configuration reads since the log was last cleared,
// by offset, the last answer for each: what the frame's refill of the image found there.
inline std::map<uint32_t, int> BytesLastRead(machine::SimMachine& m, const machine::Bdf& bdf) {
    std::map<uint32_t, int> out;
    for (const machine::ConfigAccess& a : m.Log()) {
        if (a.write || !(a.bdf == bdf)) continue;
        for (int i = 0; i < a.width; ++i) out[a.offset + i] = int((a.value >> (8 * i)) & 0xFF);
    }
    return out;
}

inline std::string Hex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, unsigned(value));
    return text;
}

// A register's offset as its row's label shows it: "(1A4)".
inline std::string OffsetLabelText(uint32_t offset) {
    char text[16];
    std::snprintf(text, sizeof text, "(%03X)", unsigned(offset));
    return text;
}

// The function of a list line "bb:dd:f ...".
inline machine::Bdf BdfOf(frametest::FrameRun&, int index) { return frametest::BdfOf(g_arrDevices[size_t(index)]); }

// For every row of `rows` that is shown, enabled and stores its edits: types a value into
// each of its boxes in turn, runs "Set", and expects the function to have received exactly
// the bytes of the row's recorded register: the typed value's low bytes where the row stores
// them, the image's bytes elsewhere in the recorded register. Returns the number of boxes
// it edited, so that a caller can tell an empty walk from a full one.
inline int ExpectEveryEditReachesTheFunction(frametest::FrameRun& run, wxWindow* page, regpage::RegisterRows& rows,
                                             const machine::Bdf& bdf) {
    machine::SimMachine& m = run.Machine();
    int edited = 0;
    for (int r = 0; r < rows.RowCount(); ++r) {
        const regpage::Row& row = rows.Entry(r);
        if (row.storeWidth == 0 || row.kind == regpage::Value::Text || row.kind == regpage::Value::None) continue;
        for (int k = 0; k < row.count; ++k) {
            long offset = rows.Offset(r);
            wxWindow* box = rows.ValueControl(r, k);
            if (offset < 0 || !box || !box->IsThisEnabled()) continue;
            long at = offset + 4 * k;
            SCOPED_TRACE(std::string(row.name) + " at " + Hex(uint32_t(at), 3));
            // A value of the row's digits that differs from what the register holds.
            unsigned digits = row.digits;
            uint32_t mask = digits >= 8 ? 0xFFFFFFFFu : (1u << (4 * digits)) - 1;
            uint32_t value = (0x5AC3E17Bu ^ (uint32_t(at) * 0x01010101u)) & mask;
            if (value == (regpage::ReadLE(g_pCfgImage + at, row.storeWidth) & mask)) value ^= 1;
            unsigned recordWidth = row.recordWidth ? row.recordWidth : row.storeWidth;
            long recordAt = at + row.recordDelta;
            std::map<uint32_t, int> expected;
            for (unsigned i = 0; i < recordWidth; ++i) expected[uint32_t(recordAt + i)] = g_pCfgImage[recordAt + i];
            for (unsigned i = 0; i < row.storeWidth; ++i) expected[uint32_t(at + i)] = int((value >> (8 * i)) & 0xFF);

            m.SetLogging(true);
            m.ClearLog();
            regtest::Type(page, row.valueId + k, Hex(value, int(digits)).c_str());
            run.Menu(ID_MENU_SET);
            EXPECT_EQ(BytesWritten(m, bdf), expected);
            std::map<uint32_t, int> answered = BytesLastRead(m, bdf);
            m.SetLogging(false);
            // The refilled row shows what the function kept: what it answered when the image
            // was read again (a register that the chip changes by itself, such as the start
            // bit of an EEPROM controller, may have moved on since).
            if (rows.Offset(r) == offset && row.shift == 0 && row.readDelta == 0) {
                uint32_t kept = 0;
                for (unsigned i = 0; i < row.readWidth; ++i) {
                    auto byte = answered.find(uint32_t(at + i));
                    if (byte == answered.end()) {
                        kept = m.ConfigRead(bdf, uint32_t(at), row.readWidth);
                        break;
                    }
                    kept |= uint32_t(byte->second) << (8 * i);
                }
                EXPECT_EQ(rows.ValueText(r, k).ToStdString(), Hex(kept & mask, int(digits)));
            }
            EXPECT_TRUE(regtest::Recorded().empty());
            ++edited;
        }
    }
    return edited;
}

}  // namespace chiptest
