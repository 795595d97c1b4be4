#pragma once

namespace ui {

// The largest picture that bytes from outside (a download, another process, a file) may become.
// A few hundred bytes of PNG can claim 40000 pixels a side, more than Cairo holds, or 20000 by
// 20000, gigabytes once decoded; such a claim is refused from the header, before any pixel is
// made. The bounds lie far above any icon or widget picture: a side of 8192 pixels (Cairo holds
// under 32768) and 16 million pixels in all, 64 MB at four bytes a pixel.
struct PictureLimits {
    static constexpr double maximumSide = 8192;
    static constexpr double maximumPixels = 4096.0 * 4096;

    // Whether a picture of that many pixels a side may be made; never for a side that is not a
    // positive number.
    [[nodiscard]] static constexpr bool admit(double width, double height) noexcept {
        return width > 0 && height > 0 && width <= maximumSide && height <= maximumSide && width * height <= maximumPixels;
    }
};

}  // namespace ui
