#include "platform/backends/desktop/BitmapSurface.hpp"

#include <cstddef>
#include <cstring>

namespace desktop {

cairo_surface_t* surfaceCopying(const ui::Bitmap& bitmap) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap.width(), bitmap.height());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    // Cairo may pad its rows; the bitmap's have no gaps.
    for (int row = 0; row < bitmap.height(); ++row) {
        std::memcpy(cairo_image_surface_get_data(surface) + static_cast<std::ptrdiff_t>(row) * cairo_image_surface_get_stride(surface),
                    bitmap.data() + static_cast<std::ptrdiff_t>(row) * bitmap.width(), static_cast<std::size_t>(bitmap.stride()));
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

}  // namespace desktop
