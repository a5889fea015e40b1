// GLib's log as a test hears it: the warnings and critical messages of GTK, GLib and ATK
// (their assertions among them), each pointing at a widget or an accessible object used in a way
// the toolkit does not expect.
#pragma once

#include <string>
#include <vector>

#include "controls/gtk_native.h"

namespace uitest {

// Collects the warnings and critical messages that GLib's log receives (GTK's, GLib's, ATK's
// assertions among them) while it lives; the messages of other levels pass on.
class NativeComplaints {
public:
    using Handler = void (*)(const char* domain, int level, const char* message, void* data);
    NativeComplaints() {
        static auto setDefault = NativeFunction<Handler (*)(Handler, void*)>("g_log_set_default_handler");
        static auto defaultHandler = NativeFunction<Handler>("g_log_default_handler");
        m_set = setDefault;
        m_default = defaultHandler;
        if (m_set) m_previous = m_set(&Collect, this);
    }
    ~NativeComplaints() {
        if (m_set) m_set(m_previous ? m_previous : m_default, nullptr);
    }
    NativeComplaints(const NativeComplaints&) = delete;
    NativeComplaints& operator=(const NativeComplaints&) = delete;
    std::vector<std::string> lines;

private:
    static void Collect(const char* domain, int level, const char* message, void* self) {
        constexpr int kCritical = 1 << 3, kWarning = 1 << 4;
        auto* complaints = static_cast<NativeComplaints*>(self);
        if (level & (kCritical | kWarning))
            complaints->lines.push_back(std::string(domain ? domain : "") + ": " + (message ? message : ""));
        else if (complaints->m_default)
            complaints->m_default(domain, level, message, nullptr);
    }
    Handler (*m_set)(Handler, void*) = nullptr;
    Handler m_default = nullptr;
    Handler m_previous = nullptr;
};

}  // namespace uitest
