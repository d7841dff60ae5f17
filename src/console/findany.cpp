// FINDANY: the first character of a string, from a start position, that belongs to a set.
#include <algorithm>

#include "pctext/pctext.hpp"

namespace pctext {

std::int16_t FINDANY(const std::int16_t& start, const std::string& s, const std::string& set) {
    const std::int16_t first = start;
    if (first < 1 || s.empty() || set.empty()) return 0;
    // Positions are 16-bit: a string longer than 32767 characters is searched that far only.
    const std::size_t last = std::min<std::size_t>(s.size(), 32767);
    for (auto p = static_cast<std::size_t>(first); p <= last; ++p) {
        const char c = s[p - 1];
        for (std::size_t k = set.size(); k > 0; --k)
            if (set[k - 1] == c) return static_cast<std::int16_t>(p);
    }
    return 0;
}

} // namespace pctext
