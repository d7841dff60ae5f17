// ISBLANK: whether a string holds nothing but blanks.
#include "pctext/pctext.hpp"

namespace pctext {

std::int16_t ISBLANK(const std::string& s) {
    for (const char c : s)
        if ((static_cast<unsigned char>(c) & 0xDFu) != 0) return 0;
    return -1;
}

} // namespace pctext
