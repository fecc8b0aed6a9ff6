#pragma once

namespace forms {

// Lengths in a window description are twips, 1/1440 inch; the screen is taken
// at 96 dots per inch, 15 twips to the pixel.
constexpr int twipsPerPixel = 15;

constexpr int twipsToPixels(int twips) { return (twips + (twips >= 0 ? twipsPerPixel / 2 : -twipsPerPixel / 2)) / twipsPerPixel; }

} // namespace forms
