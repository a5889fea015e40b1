// The frame's binding of an EEPROM page class: its constructor and its three methods, each
// called with the arguments that the class's own signature takes (ShowEEPROM and
// CollectEEPROM with or without the device id; LoadDefaultEEPROM with the vendor and device
// id, the device id alone, or the image alone).
#pragma once

#include "pagekit/page_binding.h"
#include "hw/devices.h"
#include "pages/eeprom/engine/eeprom_page.h"

namespace eepage {

template <class Page>
struct Binding {
    static void Show(wxPanel* panel, const DeviceRecord& record, unsigned char* image) {
        Page* page = static_cast<Page*>(panel);
        if constexpr (requires { page->ShowEEPROM(record.usDeviceId, image); })
            page->ShowEEPROM(record.usDeviceId, image);
        else
            page->ShowEEPROM(image);
    }
    static CollectResult Collect(wxPanel* panel, const DeviceRecord& record, unsigned char* image) {
        Page* page = static_cast<Page*>(panel);
        if constexpr (requires { page->CollectEEPROM(record.usDeviceId, image); })
            return page->CollectEEPROM(record.usDeviceId, image);
        else
            return page->CollectEEPROM(image);
    }
    static void LoadDefault(wxPanel* panel, uint16_t vendorId, uint16_t deviceId, unsigned char* image) {
        Page* page = static_cast<Page*>(panel);
        if constexpr (requires { page->LoadDefaultEEPROM(vendorId, deviceId, image); })
            page->LoadDefaultEEPROM(vendorId, deviceId, image);
        else if constexpr (requires { page->LoadDefaultEEPROM(deviceId, image); })
            page->LoadDefaultEEPROM(deviceId, image);
        else
            page->LoadDefaultEEPROM(image);
    }
    static wxSize Measure(SampleControls& samples) { return EepromPage::MeasureLargest(Page::Spec(), samples); }
    static void MarkBytes(const DeviceRecord& record, bool* bytes) {
        EepromPage::MarkPageBytes(Page::Spec(), record.usDeviceId, bytes);
    }
    static void MarkMeantBits(wxPanel* panel, const DeviceRecord& record, uint8_t* bits) {
        static_cast<Page*>(panel)->Fields().MarkMeantBits(record.usDeviceId, bits);
    }
    static constexpr PageBinding value = {CreatePageOf<Page>, nullptr, Show,      Collect,
                                          LoadDefault,        Measure, MarkBytes, MarkMeantBits};
};

}  // namespace eepage
