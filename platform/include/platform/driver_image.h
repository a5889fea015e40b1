// The format of a kernel driver image as this platform loads it. A driver's code is part of
// the program; its image file names the driver and carries a version block and a checksum,
// and the loader refuses any file that is not such an image.
//
//   offset  size  field
//   0       8     magic "QKDRVIMG"
//   8       4     total size of the image in bytes (little-endian)
//   12      4     format version, 1
//   16      16    driver name, zero-padded ("KVRPCI")
//   32      64    version block text, zero-padded
//   96      ...   filler, a fixed pattern derived from the offset
//   size-4  4     CRC-32 of every byte before it
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

constexpr char kDriverImageMagic[8] = {'Q', 'K', 'D', 'R', 'V', 'I', 'M', 'G'};
constexpr uint32_t kDriverImageVersion = 1;
constexpr size_t kDriverImageHeaderSize = 96;

constexpr uint32_t Crc32(const uint8_t* data, size_t length) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

template <size_t N>
constexpr std::array<uint8_t, N> MakeDriverImage(const char* name, const char* version) {
    static_assert(N >= kDriverImageHeaderSize + 4);
    std::array<uint8_t, N> image{};
    for (size_t i = 0; i < 8; ++i) image[i] = uint8_t(kDriverImageMagic[i]);
    for (size_t i = 0; i < 4; ++i) image[8 + i] = uint8_t(uint32_t(N) >> (8 * i));
    for (size_t i = 0; i < 4; ++i) image[12 + i] = uint8_t(kDriverImageVersion >> (8 * i));
    for (size_t i = 0; i < 15 && name[i]; ++i) image[16 + i] = uint8_t(name[i]);
    for (size_t i = 0; i < 63 && version[i]; ++i) image[32 + i] = uint8_t(version[i]);
    for (size_t i = kDriverImageHeaderSize; i < N - 4; ++i) image[i] = uint8_t((i * 131u + 7u) >> 3);
    uint32_t crc = Crc32(image.data(), N - 4);
    for (size_t i = 0; i < 4; ++i) image[N - 4 + i] = uint8_t(crc >> (8 * i));
    return image;
}

// Checks an image; on success sets *driverName, else *reason.
bool ValidateDriverImage(const uint8_t* data, size_t size, std::string* driverName, std::string* reason);

}  // namespace platform
