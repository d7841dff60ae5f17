// The width table of widths.cpp (made by tools/unicode_widths.py): sorted, disjoint ranges.
#pragma once

#include <cstddef>

namespace pctext::ui::detail {

struct CodeRange {
    char32_t first, last;
};
extern const CodeRange zeroWidth[];
extern const std::size_t zeroWidthCount;
extern const CodeRange doubleWidth[];
extern const std::size_t doubleWidthCount;

} // namespace pctext::ui::detail
