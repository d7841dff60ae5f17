// TRIMEND: a string without its trailing blanks.
#include "pctext/pctext.hpp"

namespace pctext {

std::string TRIMEND(const std::string& s) {
    std::size_t n = s.size();
    // Codes 0 and 32 are the blanks: masked with 0xDF both give 0, and no other code does.
    while (n > 0 && (static_cast<unsigned char>(s[n - 1]) & 0xDFu) == 0) --n;
    return s.substr(0, n);
}

} // namespace pctext
