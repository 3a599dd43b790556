// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bytes of records being built. Like std::string for appending, plus claim/commit: reserve
// room for a worst case, write through a pointer and commit what was used, so that a converter
// fills its record in one pass without zero-filling or measuring it first.
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace quillex::core {

class OutBuffer {
  public:
    OutBuffer() = default;
    OutBuffer(const OutBuffer&) = delete;
    OutBuffer& operator=(const OutBuffer&) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const char* data() const { return data_.get(); }
    std::string_view view() const { return {data_.get(), size_}; }
    void clear() { size_ = 0; }
    // Drops the bytes from position on (a record begun and then abandoned).
    void truncate(std::size_t position) {
        if (position < size_) size_ = position;
    }

    // Drops the first n bytes, moving the rest to the front.
    void dropFront(std::size_t n) {
        if (n >= size_) {
            size_ = 0;
            return;
        }
        std::memmove(data_.get(), data_.get() + n, size_ - n);
        size_ -= n;
    }

    // Room for at least n more bytes; write there, then commit(end of what was written).
    char* claim(std::size_t n) {
        if (capacity_ - size_ < n) grow(n);
        return data_.get() + size_;
    }
    void commit(const char* end) { size_ = std::size_t(end - data_.get()); }

    void append(std::string_view text) {
        char* d = claim(text.size());
        if (!text.empty()) std::memcpy(d, text.data(), text.size());
        size_ += text.size();
    }
    void append(const char* text, std::size_t n) { append(std::string_view(text, n)); }
    void push_back(char c) {
        *claim(1) = c;
        ++size_;
    }
    OutBuffer& operator+=(std::string_view text) {
        append(text);
        return *this;
    }
    OutBuffer& operator+=(char c) {
        push_back(c);
        return *this;
    }

  private:
    void grow(std::size_t n) {
        std::size_t capacity = capacity_ ? capacity_ * 2 : 4096;
        while (capacity - size_ < n) capacity *= 2;
        std::unique_ptr<char[]> bigger(new char[capacity]);
        if (size_) std::memcpy(bigger.get(), data_.get(), size_);
        data_ = std::move(bigger);
        capacity_ = capacity;
    }

    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace quillex::core
