// The capability walks on malformed lists, and what the pages that use them show then: every
// walk ends, and nothing is read outside the image.
#include <gtest/gtest.h>

#include "pages/capability/capability_pages.h"
#include "pagekit/capwalk.h"
#include "platform/platform.h"
#include "regpage_support.h"

using namespace regtest;

namespace {

std::vector<unsigned> ClassicVisits(Image& image) {
    std::vector<unsigned> visits;
    WalkClassicCapabilities(image.data(), image.size(), [&](unsigned p) {
        visits.push_back(p);
        return true;
    });
    return visits;
}

}  // namespace

TEST(ClassicWalk, EndsOnLoopsAndAtTheImageEnd) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> bytes;  // (offset, byte) put into a 256-byte image
        size_t visits;
        unsigned last;
    } cases[] = {
        {"self loop", {{0x34, 0x40}, {0x40, 0x01}, {0x41, 0x40}}, 48, 0x40},
        {"loop of two", {{0x34, 0x40}, {0x40, 0x01}, {0x41, 0x50}, {0x50, 0x05}, {0x51, 0x40}}, 48, 0x50},
        {"pointer 0xFF", {{0x34, 0x40}, {0x40, 0x01}, {0x41, 0xFF}, {0xFF, 0x05}}, 2, 0xFF},
        {"pointer below 0x40", {{0x34, 0x40}, {0x40, 0x01}, {0x41, 0x0C}, {0x0C, 0x05}, {0x0D, 0x00}}, 2, 0x0C},
        {"no list", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image image(0x100);
        for (auto [offset, byte] : c.bytes) image[offset] = static_cast<unsigned char>(byte);
        std::vector<unsigned> visits = ClassicVisits(image);
        EXPECT_EQ(visits.size(), c.visits);
        if (!visits.empty()) {
            EXPECT_EQ(visits.back(), c.last);
        }
        for (unsigned p : visits) EXPECT_LT(p, 0x100u);
    }
    EXPECT_EQ(FindClassicCapability(nullptr, 0, 0x10), -1);
}

TEST(ClassicWalk, PagesShowWhatAMalformedListHolds) {
    Host<wxPanelPciCapabilities> caps;
    Host<wxPanelPciExpressCapabilities> express;
    regpage::RegisterRows& rows = caps.page->Rows();

    // A power-management capability that points at itself is shown once, at its place.
    {
        Image image(0x100);
        image[0x34] = 0x40;
        image.Put(0x40, {0x01, 0x40, 0x03, 0xC8, 0x08, 0x00});
        caps.page->ShowRegisters(image.data());
        EXPECT_EQ(OffsetText(rows, 10109), "(044)");
        EXPECT_EQ(ValueText(caps.page, 10103), "0040");
    }
    // A capability at 0xFF: its next pointer would be byte 0x100, which does not exist, so
    // none of its rows is shown, and an edit there stores nothing.
    {
        Image image(0x100);
        image[0x34] = 0xFF;
        image[0xFF] = 0x01;
        caps.page->ShowRegisters(image.data());
        for (int r = 0; r < rows.RowCount(); ++r) EXPECT_EQ(rows.Offset(r), -1) << rows.Entry(r).name;
        Type(caps.page, 10109, "FFFF");
        EXPECT_TRUE(Recorded().empty());
    }
    // A pointer below 0x40 is followed like any other.
    {
        Image image(0x100);
        image[0x34] = 0x40;
        image.Put(0x40, {0x01, 0x0C});
        image.Put(0x0C, {0x05, 0x00, 0x80, 0x00});
        caps.page->ShowRegisters(image.data());
        EXPECT_EQ(OffsetText(rows, 10137), "(00C)");
        EXPECT_EQ(OffsetText(rows, 10143), "(010)");
    }
    // A PCI Express capability that points at itself: 48 visits, one debugger line each.
    {
        Image image(0x100);
        image[0x34] = 0x70;
        image.Put(0x70, {0x10, 0x70, 0x42, 0x00});
        std::vector<std::string> lines;
        platform::SetDebugHook([&](const char* line) { lines.emplace_back(line); });
        express.page->ShowRegisters(image.data());
        platform::SetDebugHook(nullptr);
        EXPECT_EQ(lines.size(), 48u);
        EXPECT_EQ(OffsetText(express.page->Rows(), 11012), "(078)");
        EXPECT_EQ(ValueText(express.page, 11003), "0070");
    }
    // Two PCI Express capabilities: the last one is shown.
    {
        Image image(0x100);
        image[0x34] = 0x60;
        image.Put(0x60, {0x10, 0x80});
        image.Put(0x80, {0x10, 0x00});
        std::vector<std::string> lines;
        platform::SetDebugHook([&](const char* line) { lines.emplace_back(line); });
        express.page->ShowRegisters(image.data());
        platform::SetDebugHook(nullptr);
        EXPECT_EQ(lines.size(), 2u);
        EXPECT_EQ(OffsetText(express.page->Rows(), 11003), "(080)");
    }
}
