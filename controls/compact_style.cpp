/*
 * Trims the theme's padding and minimum height of every text entry through one CSS provider on the
 * default screen, and measures an entry's horizontal padding plus border from its GTK style
 * context. GTK functions are looked up by name; where any is missing, the style is not installed
 * and the measure returns -1. A successful install is remembered, so later calls return at once.
 */
#include "controls/compact_style.h"

#include <cstdint>

#include <wx/window.h>

#include "controls/gtk_native.h"

namespace {

// The few GTK calls needed (see gtk_native.h).
using CssProviderNew = void* (*)();
using CssProviderLoad = int (*)(void* provider, const char* data, long length, void** error);
using ScreenGetDefault = void* (*)();
using AddProviderForScreen = void (*)(void* screen, void* provider, unsigned priority);

// Application priority, above the theme's own styles, so these rules override its padding.
constexpr unsigned kPriorityApplication = 600;

using WidgetGetStyleContext = void* (*)(void* widget);
using StyleContextGetState = int (*)(void* context);
// Four 16-bit sides, as GTK's border structure, filled by the padding and border getters.
struct GtkBorderSides {
    int16_t left, right, top, bottom;
};
using StyleContextGetSides = void (*)(void* context, int state, GtkBorderSides* sides);

constexpr const char kCss[] =
    "entry { min-height: 0; padding-top: 1px; padding-bottom: 1px; padding-left: 3px; padding-right: 3px; }\n";

}  // namespace

void InstallCompactEntryStyle() {
    static bool installed = false;
    if (installed) return;
    auto providerNew = NativeFunction<CssProviderNew>("gtk_css_provider_new");
    auto load = NativeFunction<CssProviderLoad>("gtk_css_provider_load_from_data");
    auto screenDefault = NativeFunction<ScreenGetDefault>("gdk_screen_get_default");
    auto add = NativeFunction<AddProviderForScreen>("gtk_style_context_add_provider_for_screen");
    if (!providerNew || !load || !screenDefault || !add) return;
    void* screen = screenDefault();
    if (!screen) return;
    void* provider = providerNew();
    if (!provider) return;
    // A length of -1 tells GTK the CSS ends at its NUL; a failed load leaves installed false, so a
    // later call tries again.
    if (!load(provider, kCss, -1, nullptr)) return;
    add(screen, provider, kPriorityApplication);
    installed = true;
}

int EntryFrameWidth(wxWindow* entry) {
    static auto styleContext = NativeFunction<WidgetGetStyleContext>("gtk_widget_get_style_context");
    static auto getState = NativeFunction<StyleContextGetState>("gtk_style_context_get_state");
    static auto getPadding = NativeFunction<StyleContextGetSides>("gtk_style_context_get_padding");
    static auto getBorder = NativeFunction<StyleContextGetSides>("gtk_style_context_get_border");
    if (!entry || !entry->GetHandle() || !styleContext || !getState || !getPadding || !getBorder) return -1;
    void* context = styleContext(entry->GetHandle());
    if (!context) return -1;
    int state = getState(context);
    GtkBorderSides padding{}, border{};
    getPadding(context, state, &padding);
    getBorder(context, state, &border);
    // Only left and right sides count: e.g. the style's 3+3 padding with a 1-pixel border each
    // side gives 8.
    return padding.left + padding.right + border.left + border.right;
}
