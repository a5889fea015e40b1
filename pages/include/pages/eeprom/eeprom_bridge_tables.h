// What the two EEPROM pages of the PCI Express-to-PCI bridge families (RB83, RB84, RG47)
// share: every box a plain text box under the caption "EEPROM", and one default content for
// the family, which page 1 copies into the image and page 2 only shows its part of.
#pragma once

#include "pages/eeprom/engine/eeprom_page.h"

namespace eepage::bridges {

// Page 1: "Load Default Content" puts the whole of the family's default content into the image.
constexpr PageSpec FirstPage(const char* className, std::span<const Field> fields, std::span<const Item> layout,
                             Defaults defaults) {
    defaults.copyLength = defaults.bytes.size();
    return {.className = className, .caption = "EEPROM", .tooltip = true, .fields = fields, .grids = {},
            .layout = layout, .fixed = {}, .defaults = defaults};
}

// Page 2: "Load Default Content" shows the page's part of the same content; page 1 puts it
// into the image.
constexpr PageSpec SecondPage(const char* className, std::span<const Field> fields, std::span<const Item> layout,
                              Defaults defaults) {
    defaults.copyLength = 0;
    return {.className = className, .caption = "EEPROM", .tooltip = true, .fields = fields, .grids = {},
            .layout = layout, .fixed = {}, .defaults = defaults};
}

}  // namespace eepage::bridges
