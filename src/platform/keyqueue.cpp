// The key ring: growing and emptying, each overwriting what it leaves.
#include "platform/keyqueue.hpp"

#include <cstring>

namespace pctext::platform {

namespace {

// Through a call the compiler may not leave out, even right before the storage is freed.
void overwrite(BufferedKey* slots, std::size_t count) {
    if (count != 0) ::explicit_bzero(slots, count * sizeof *slots);
}

} // namespace

KeyQueue::~KeyQueue() {
    overwrite(slots_.get(), capacity_);
}

void KeyQueue::clear() {
    overwrite(slots_.get(), capacity_);
    head_ = size_ = 0;
}

void KeyQueue::grow() {
    // 16 to start with: the PC's own buffer holds 15 keys.
    const std::size_t capacity = capacity_ == 0 ? 16 : 2 * capacity_;
    std::unique_ptr<BufferedKey[]> slots(new BufferedKey[capacity]);
    for (std::size_t i = 0; i < size_; ++i) slots[i] = slots_[(head_ + i) & mask()];
    overwrite(slots_.get(), capacity_);
    slots_ = std::move(slots);
    capacity_ = capacity;
    head_ = 0;
}

} // namespace pctext::platform
