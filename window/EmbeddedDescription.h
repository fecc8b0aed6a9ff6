#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The window description and its picture records, linked into the program.
std::string_view embeddedDescriptionText();
std::span<const std::uint8_t> embeddedPictureRecords();
