#pragma once

#include "RgbImage.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace tv::e2e {

struct FramesLoaded;

// The engine window's frame table as the test sees it: slot k (1 to 20)
// holds frame file image1-(21-k).jpg. Tells which slot a capture of the
// client area shows, decoded the way the program decodes its pictures, so
// that a frame on screen matches its slot pixel for pixel.
class FrameTable {
public:
    static constexpr int slotCount = 20;
    // What a window shows before its first frame: the empty slot 0.
    static constexpr int background = 0;

    static FramesLoaded load(const std::filesystem::path& folder);

    // The slot on show: 1 to 20 for a frame, background for a plain grey
    // area; std::nullopt for anything else (a window not yet painted, a
    // capture taken while the picture was being drawn).
    std::optional<int> identify(const xtest::RgbImage& shot) const;

    const xtest::RgbImage& frame(int slot) const { return m_frames.at(static_cast<std::size_t>(slot - 1)); }

    // The slot `frames` steps on from `slot` in playing order, wrapping
    // round the twenty.
    static int stepped(int slot, int frames);

private:
    FrameTable() = default;

    std::array<xtest::RgbImage, slotCount> m_frames = {};
};

struct FramesLoaded {
    std::optional<FrameTable> table = std::nullopt;
    std::string error = {}; // why there is no table
};

} // namespace tv::e2e
