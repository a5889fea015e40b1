// The program's own XPM pictures read by its table reader give the very image the toolkit's
// reader gives; forms the table reader does not take go to the toolkit's reader.
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/log.h>

#include <cstring>
#include <string>

#include "controls/xpm_image.h"

#include "corvane.xpm"
#include "logo.xpm"

namespace {

void ExpectSameImage(const wxImage& ours, const wxImage& toolkit, const std::string& what) {
    ASSERT_EQ(ours.IsOk(), toolkit.IsOk()) << what;
    if (!toolkit.IsOk()) return;
    ASSERT_EQ(ours.GetWidth(), toolkit.GetWidth()) << what;
    ASSERT_EQ(ours.GetHeight(), toolkit.GetHeight()) << what;
    EXPECT_EQ(ours.HasMask(), toolkit.HasMask()) << what;
    EXPECT_EQ(ours.HasAlpha(), toolkit.HasAlpha()) << what;
    if (toolkit.HasMask()) {
        EXPECT_EQ(ours.GetMaskRed(), toolkit.GetMaskRed()) << what;
        EXPECT_EQ(ours.GetMaskGreen(), toolkit.GetMaskGreen()) << what;
        EXPECT_EQ(ours.GetMaskBlue(), toolkit.GetMaskBlue()) << what;
    }
    size_t bytes = size_t(toolkit.GetWidth()) * size_t(toolkit.GetHeight()) * 3;
    EXPECT_EQ(std::memcmp(ours.GetData(), toolkit.GetData(), bytes), 0) << what;
}

}  // namespace

TEST(XpmImage, TheLogoAndTheIconReadAsTheToolkitReadsThem) {
    ASSERT_TRUE(wxImage(logo_xpm).IsOk());
    EXPECT_TRUE(ImageFromTableXpm(logo_xpm).IsOk()) << "the logo is read by the table";
    EXPECT_FALSE(ImageFromTableXpm(corvane_xpm).IsOk()) << "a transparent colour goes to the toolkit";
    ExpectSameImage(ImageFromXpm(logo_xpm), wxImage(logo_xpm), "logo");
    ExpectSameImage(ImageFromXpm(corvane_xpm), wxImage(corvane_xpm), "icon (a transparent colour)");
}

TEST(XpmImage, EveryFormGivesTheToolkitsImage) {
    // One and two characters per pixel in the table reader's form; a transparent colour, a
    // colour by name, a colour line with a second key, three characters per pixel and a hot
    // spot in the header go to the toolkit's reader, which may refuse some of them (its
    // complaints are not shown).
    wxLogNull quiet;
    static const char* const oneChar[] = {"3 2 2 1", "a c #102030", "b c #FFEEDD", "aba", "bba"};
    static const char* const twoChars[] = {"2 2 3 2", "aa c #000000", "ab c #0a0B0c", "ba c #FFFFFF", "aaab", "baaa"};
    EXPECT_TRUE(ImageFromTableXpm(oneChar).IsOk());
    EXPECT_TRUE(ImageFromTableXpm(twoChars).IsOk());
    static const char* const none[] = {"2 1 2 1", "a c None", "b c #123456", "ab"};
    static const char* const named[] = {"2 1 2 1", "a c red", "b c #123456", "ab"};
    static const char* const monoKey[] = {"2 1 2 1", "a c #FFFFFF m white", "b c #123456 m black", "ab"};
    static const char* const threeChars[] = {"2 1 2 3", "aaa c #010203", "bbb c #040506", "aaabbb"};
    static const char* const hotSpot[] = {"2 1 2 1 0 0", "a c #010203", "b c #040506", "ab"};
    struct Case {
        const char* const* xpm;
        const char* what;
    } cases[] = {{oneChar, "one character"}, {twoChars, "two characters"}, {none, "None"},
                 {named, "a colour name"}, {monoKey, "a second key"}, {threeChars, "three characters"},
                 {hotSpot, "a hot spot"}};
    for (const Case& c : cases) {
        ExpectSameImage(ImageFromXpm(c.xpm), wxImage(c.xpm), c.what);
        if (c.xpm != oneChar && c.xpm != twoChars) {
            EXPECT_FALSE(ImageFromTableXpm(c.xpm).IsOk()) << c.what;
        }
    }
}

TEST(XpmImage, DataTheTableReaderDoesNotTakeGoesToTheToolkit) {
    // A pixel whose characters name no colour, a row of the wrong length, a header that is no
    // header: the table reader invents nothing, the toolkit's reader decides.
    static const char* const unknown[] = {"2 1 1 1", "a c #010203", "ax"};
    static const char* const shortRow[] = {"3 1 1 1", "a c #010203", "aa"};
    static const char* const noHeader[] = {"two by one", "a c #010203", "aa"};
    wxLogNull quiet;
    for (const char* const* xpm : {unknown, shortRow, noHeader}) {
        EXPECT_FALSE(ImageFromTableXpm(xpm).IsOk()) << xpm[0];
        ExpectSameImage(ImageFromXpm(xpm), wxImage(xpm), xpm[0]);
    }
}
