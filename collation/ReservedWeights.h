#pragma once

#include <array>
#include <cstdint>

namespace tartivo {

// First-level weights that the key builder keeps for elements of its own: a table line that
// uses one would sort its letter among them. None is reserved today; the table checker
// reports every table weight found here.
inline constexpr std::array<uint8_t, 0> reservedFirstLevelWeights{};

} // namespace tartivo
