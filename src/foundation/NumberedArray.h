#pragma once
// An array whose elements the device numbers from 1: channels 1..6, meters
// 1..4, signal blocks 1..3, positions 1..50000 of the sample buffer. The
// index is the number, so a loop over the numbers needs no casts and no
// "n - 1"; a number outside 1..Count is a fault and throws
// std::out_of_range rather than touching a neighbour.

#include <array>
#include <cstddef>

template <typename T, int Count> class NumberedArray {
    static_assert(Count > 0);

public:
    static constexpr int First = 1;
    static constexpr int Last = Count;
    static constexpr int size() { return Count; }

    NumberedArray() = default;
    // The elements in numbering order: {first, second, ...}.
    template <typename... U>
    requires(sizeof...(U) == Count) NumberedArray(const U&... items)
        : m_items{static_cast<T>(items)...} {}

    T& operator[](int n) { return m_items.at(slot(n)); }
    const T& operator[](int n) const { return m_items.at(slot(n)); }

    // In numbering order, element 1 first.
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    void fill(const T& value) { m_items.fill(value); }
    friend bool operator==(const NumberedArray&, const NumberedArray&) = default;

private:
    // 0 and negative numbers wrap to huge slots, which at() refuses.
    static constexpr std::size_t slot(int n) { return static_cast<std::size_t>(n - 1); }

    std::array<T, Count> m_items{};
};
