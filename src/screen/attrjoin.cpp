// ATTRJOIN: an attribute byte from foreground and background numbers.
#include "pctext/pctext.hpp"

namespace pctext {

std::int16_t ATTRJOIN(const std::int16_t& foreground, const std::int16_t& background) {
    return static_cast<std::int16_t>((foreground & 15) + ((foreground & 16) ? 128 : 0) +
                                     16 * (background & 7));
}

} // namespace pctext
