// Dynamic arrays of 16-bit integers, with the emulated PC's storage limit.
#include <algorithm>
#include <cstdint>
#include <new>
#include <stdexcept>

#include "console/console.hpp"
#include "platform/platform.hpp"

namespace pctext::console {

namespace {

// Bytes taken by dim and not yet given back by erase or a re-dim, and the emulated PC's limit.
struct Storage {
    std::size_t inUse = 0;
    std::optional<std::size_t> limit;
};
Storage storage;

// Clears the count and the limit without touching any array, so arrays that outlive this call are
// no longer counted.
void resetStorage() {
    storage = Storage{};
}
const bool resetRegistered = platform::registerReset(&resetStorage);

void create(IntArray& array, int dimensions, const std::int32_t (&lower)[2],
            const std::int32_t (&upper)[2]) {
    // Both bound checks come before the erase below, because a refused call must leave the old
    // contents in place.
    for (int d = 0; d < dimensions; ++d)
        if (upper[d] < lower[d]) subscriptOutOfRange();
    if (array.dimensions != 0 && array.dimensions != dimensions) subscriptOutOfRange();

    std::uint64_t count = 1;
    bool tooLarge = false;
    for (int d = 0; d < dimensions; ++d) {
        // Widened to 64 bits, since bounds spanning the whole 32-bit range give 4294967296
        // elements. The check above keeps extent at 1 or more, so the division below never divides
        // by zero.
        const auto extent = static_cast<std::uint64_t>(std::int64_t{upper[d]} - lower[d] + 1);
        if (count > UINT64_MAX / extent) tooLarge = true;
        count *= extent;
    }
    // Stays empty; it only supplies max_size().
    std::vector<std::int16_t> probe;
    tooLarge = tooLarge || count > probe.max_size();

    erase(array); // re-creating frees first, even when the new storage cannot be had
    if (tooLarge) outOfMemory();
    const std::size_t bytes = static_cast<std::size_t>(count) * 2;
    // The min keeps the subtraction from wrapping when the limit was set below what is already in
    // use: with 100 bytes in use and a limit of 60, 0 remain and every request is refused.
    if (storage.limit && bytes > *storage.limit - std::min(storage.inUse, *storage.limit))
        outOfMemory();

    std::vector<std::int16_t> elements;
    bool failed = false;
    try {
        elements.assign(static_cast<std::size_t>(count), 0);
    } catch (const std::bad_alloc&) {
        failed = true;
    } catch (const std::length_error&) {
        failed = true;
    }
    if (failed) outOfMemory(); // outside the handler, so a throwing stop handler unwinds cleanly

    array.elements = std::move(elements);
    array.dimensions = dimensions;
    for (int d = 0; d < 2; ++d) {
        array.lower[d] = d < dimensions ? lower[d] : 0;
        array.upper[d] = d < dimensions ? upper[d] : 0;
    }
    // Counted only once the array holds its elements, so a failed creation adds nothing.
    storage.inUse += bytes;
}

std::size_t offsetOf(const IntArray& array, int dimension, std::int32_t index) {
    if (index < array.lower[dimension] || index > array.upper[dimension]) subscriptOutOfRange();
    return static_cast<std::size_t>(std::int64_t{index} - array.lower[dimension]);
}

} // namespace

void dim(IntArray& array, std::int32_t lower, std::int32_t upper) {
    create(array, 1, {lower, 0}, {upper, 0});
}

void dim(IntArray& array, std::int32_t lower1, std::int32_t upper1, std::int32_t lower2,
         std::int32_t upper2) {
    create(array, 2, {lower1, lower2}, {upper1, upper2});
}

void erase(IntArray& array) {
    if (array.dimensions == 0) return;
    // Clamped because a reset may have zeroed the count while this array still held elements; a
    // plain subtraction would wrap to a huge value.
    storage.inUse -= std::min(storage.inUse, array.elements.size() * 2);
    array = IntArray{};
}

std::int16_t& at(IntArray& array, std::int32_t index) {
    if (array.dimensions != 1) subscriptOutOfRange();
    return array.elements[offsetOf(array, 0, index)];
}

std::int16_t& at(IntArray& array, std::int32_t index1, std::int32_t index2) {
    if (array.dimensions != 2) subscriptOutOfRange();
    const std::size_t row = offsetOf(array, 0, index1);
    const std::size_t column = offsetOf(array, 1, index2);
    const auto columns =
        static_cast<std::size_t>(std::int64_t{array.upper[1]} - array.lower[1] + 1);
    // Row by row, the second index running fastest: with bounds 0-10 by 0-4, indices 3 and 2 give
    // 3 * 5 + 2 = 17.
    return array.elements[row * columns + column];
}

std::span<std::int16_t> from(IntArray& array, std::int32_t index) {
    if (array.dimensions != 1) subscriptOutOfRange();
    // The span points into the array's own storage, so an erase or re-dim leaves it dangling.
    return std::span<std::int16_t>(array.elements).subspan(offsetOf(array, 0, index));
}

std::size_t storageInUse() {
    return storage.inUse;
}

void limitStorage(std::optional<std::size_t> bytes) {
    // Arrays already created are kept; the new limit counts from the next dim.
    storage.limit = bytes;
}

namespace {
const bool storageRegistered = platform::registerStorageControl(&storageInUse, &limitStorage);
} // namespace

} // namespace pctext::console
