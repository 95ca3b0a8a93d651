#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace datafuzz {

// Between the resource file and the behaviour file in one input.
inline constexpr std::string_view separator = "\n--behaviors--\n";

// Opens the bytes as resources.jom and behaviors.jom (split at the separator, else the same bytes for
// both) beside a fixed game and scene list, through the data registry, and builds every resource and
// behaviour definition of every ID. Text errors and the reader's out-of-bounds refusals are answers;
// anything else escapes.
void openData(const std::uint8_t* data, std::size_t size);

} // namespace datafuzz
