#pragma once

#include <array>
#include <cstdint>

namespace tartivo {

// One collation element: a code unit's own element, or a contraction whose first unit
// is the code unit owning the list and whose second unit is `code`.
struct CollationElement {
    int32_t code = 0;
    std::array<int32_t, 3> weights{}; // first, second, third level; 0 = no weight
};

} // namespace tartivo
