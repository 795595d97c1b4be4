#pragma once

#include <cstdint>
#include <vector>

namespace testsupport {

// The bytes of a black PNG file of any size, one bit a pixel and compressed row by row, so that a
// picture of 20000 by 20000 pixels takes a fraction of a megabyte and never exists decoded here.
std::vector<std::uint8_t> blankPNG(std::uint32_t width, std::uint32_t height);

}  // namespace testsupport
