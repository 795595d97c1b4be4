#pragma once

#include "platform/kits/ui/Bitmap.hpp"

#include <cairo.h>

namespace desktop {

// A new Cairo image surface holding a copy of the bitmap's pixels, which the caller destroys; null
// when Cairo cannot make a surface of that size.
cairo_surface_t* surfaceCopying(const ui::Bitmap& bitmap);

}  // namespace desktop
