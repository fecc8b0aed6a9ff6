#pragma once

#include "RgbImage.h"
#include "XConnection.h"
#include "XGeometry.h"

#include <optional>

namespace tv::xtest {

// What the screen really shows in the rectangle (root coordinates): the root
// window is read, so a window hidden by another is not seen. std::nullopt
// when the rectangle leaves the screen or the server refuses.
std::optional<RgbImage> captureScreen(const XConnection& connection, const Rect& area);

} // namespace tv::xtest
