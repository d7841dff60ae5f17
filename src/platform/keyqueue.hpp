// Keys waiting in order (the BIOS buffer, a key script, keys held back by a backend), in storage
// that keeps no copy of a key once it has left: a typed password must not stay in memory after
// its field is done. A std::deque frees its blocks as they are; this ring overwrites the slot of
// every key taken, and storage it outgrows before freeing it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace pctext::platform {

// A key from the keyboard, a paste or a script. A key that came in a bracketed paste carries the
// paste's number (0: typed).
struct BufferedKey {
    std::uint16_t word;
    std::uint32_t paste = 0;
    std::uint32_t pause = 0; // scripted: milliseconds that hold it back from a timed wait
    bool typed = false;      // came through arrive() from the keyboard, not in a paste
};

class KeyQueue {
  public:
    KeyQueue() = default;
    KeyQueue(const KeyQueue&) = delete;
    KeyQueue& operator=(const KeyQueue&) = delete;
    ~KeyQueue();

    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    BufferedKey& front() { return slots_[head_]; }
    const BufferedKey& operator[](std::size_t i) const { return slots_[(head_ + i) & mask()]; }

    void push_back(const BufferedKey& key) {
        if (size_ == capacity_) grow();
        slots_[(head_ + size_) & mask()] = key;
        ++size_;
    }
    // Takes the first key; its slot is overwritten.
    BufferedKey take() {
        const BufferedKey key = slots_[head_];
        slots_[head_] = BufferedKey{0};
        head_ = (head_ + 1) & mask();
        --size_;
        return key;
    }
    void pop_front() { take(); }
    // Every key gone, every slot overwritten.
    void clear();
    // Drops the keys for which `drop` is true, keeping the others' order; the slots freed are
    // overwritten.
    template <class Predicate> void removeIf(Predicate drop) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < size_; ++i) {
            BufferedKey& k = slots_[(head_ + i) & mask()];
            if (drop(static_cast<const BufferedKey&>(k))) continue;
            if (kept != i) slots_[(head_ + kept) & mask()] = k;
            ++kept;
        }
        for (std::size_t i = kept; i < size_; ++i) slots_[(head_ + i) & mask()] = BufferedKey{0};
        size_ = kept;
    }

  private:
    std::size_t mask() const { return capacity_ - 1; }
    void grow();

    std::unique_ptr<BufferedKey[]> slots_;
    std::size_t capacity_ = 0; // 0 or a power of two
    std::size_t head_ = 0;
    std::size_t size_ = 0;
};

} // namespace pctext::platform
