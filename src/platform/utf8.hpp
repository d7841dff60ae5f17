// UTF-8 of one character, for the code page tables built at compile time.
#pragma once

#include <cstdint>

namespace pctext::platform {

struct Utf8 {
    char bytes[4];
    std::uint8_t size;
};

// 1 to 4 bytes (the code pages' characters all lie in the Basic Multilingual Plane, 1 to 3).
constexpr Utf8 encodeUtf8(char32_t c) {
    Utf8 u{};
    if (c < 0x80) {
        u.bytes[0] = static_cast<char>(c);
        u.size = 1;
    } else if (c < 0x800) {
        u.bytes[0] = static_cast<char>(0xC0 | (c >> 6));
        u.bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
        u.size = 2;
    } else if (c < 0x10000) {
        u.bytes[0] = static_cast<char>(0xE0 | (c >> 12));
        u.bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        u.bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
        u.size = 3;
    } else {
        u.bytes[0] = static_cast<char>(0xF0 | (c >> 18));
        u.bytes[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        u.bytes[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        u.bytes[3] = static_cast<char>(0x80 | (c & 0x3F));
        u.size = 4;
    }
    return u;
}

} // namespace pctext::platform
