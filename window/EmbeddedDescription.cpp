/*
 * Exposes the linked-in description text and picture records as views from each start symbol up to
 * its end symbol, without copying them.
 */
#include "EmbeddedDescription.h"

extern "C" {
extern const char tv_description_text[];
extern const char tv_description_text_end[];
extern const std::uint8_t tv_picture_records[];
extern const std::uint8_t tv_picture_records_end[];
}

std::string_view embeddedDescriptionText() { return { tv_description_text, tv_description_text_end }; }

std::span<const std::uint8_t> embeddedPictureRecords() { return { tv_picture_records, tv_picture_records_end }; }
