// The two capability walks over a configuration image. Both are bounded and read no byte
// outside the image, whatever the lists hold.
#pragma once

#include <cstdint>

#include "hw/caplist.h"

// The classic list of an image: the one walk of hw/caplist.h over the image's bytes (each
// next pointer taken whole, at most 48 capabilities, nothing read outside the image). `visit`
// gets each capability's offset and returns false to stop.
template <typename Visit>
void WalkClassicCapabilities(const unsigned char* image, int size, Visit visit) {
    if (!image) return;
    WalkCapabilityList(size, [image](unsigned offset) { return unsigned(image[offset]); }, visit);
}

// The offset of the first classic capability with this id, or -1.
inline int FindClassicCapability(const unsigned char* image, int size, uint8_t id) {
    int found = -1;
    WalkClassicCapabilities(image, size, [&](unsigned offset) {
        if (image[offset] != id) return true;
        found = int(offset);
        return false;
    });
    return found;
}

// The extended list: from offset 0x100, the capability id is the word at the header and the
// next offset is bits 31:20 of the header dword, used as they are. It ends at offset 0,
// after 960 headers, or at a header that would not lie wholly inside the image (so a
// 256-byte image has none). `visit` gets each header's offset and id.
template <typename Visit>
void WalkExtendedCapabilities(const unsigned char* image, int size, Visit visit) {
    if (!image) return;
    unsigned offset = 0x100;
    for (int count = 0; offset != 0 && count < 960; ++count) {
        if (int(offset) + 4 > size) return;
        uint32_t header = uint32_t(image[offset]) | uint32_t(image[offset + 1]) << 8 |
                          uint32_t(image[offset + 2]) << 16 | uint32_t(image[offset + 3]) << 24;
        visit(offset, uint16_t(header & 0xFFFF));
        offset = header >> 20;
    }
}
