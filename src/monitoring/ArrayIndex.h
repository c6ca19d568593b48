#pragma once
// The index of a std::array element from a channel, meter, block or slot
// number: the windows count with int, std::array indexes with std::size_t.

#include <cstddef>

inline constexpr std::size_t at(int n) {
    return static_cast<std::size_t>(n);
}
