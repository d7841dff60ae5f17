// ATTRSPLT: an attribute byte split into foreground and background numbers.
#include "pctext/pctext.hpp"

namespace pctext {

void ATTRSPLT(const std::int16_t& attribute, std::int16_t& foreground, std::int16_t& background) {
    const int a = attribute & 0xFF;
    foreground = static_cast<std::int16_t>((a & 15) + ((a & 128) ? 16 : 0));
    background = static_cast<std::int16_t>((a & 112) / 16);
}

} // namespace pctext
