#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace forms {

// One setting's value as written in a window description.
struct SettingValue {
    enum class Kind { Integer, Decimal, Text, Word, PictureRecord };
    Kind kind = Kind::Integer;
    std::int64_t integer = 0; // Integer, and the record offset of PictureRecord
    double decimal = 0.0; // Decimal (also set for Integer)
    std::string text; // Text (without quotes), Word, and the literal as written
};

struct Setting {
    std::string name;
    SettingValue value;
    int line = 0;
};

// A control and what lies inside it, as the description lists them.
struct ControlNode {
    std::string type;
    std::string name;
    int line = 0;
    std::vector<Setting> settings;
    std::vector<ControlNode> children;

    const Setting* find(std::string_view settingName) const;
};

// Reads the text of a window description (see FORMAT.md). Raises an
// invalid-description run-time error that names the line and what is wrong.
ControlNode readDescription(std::string_view text);

// The JPEG file held by the picture record at an offset in the records.
// Checks the record's count, its "lt" header and length and the JPEG's start
// and end markers; raises an invalid-description error naming `owner`.
std::span<const std::uint8_t> pictureRecord(std::span<const std::uint8_t> records, std::int64_t offset, const std::string& owner);

// Appends a picture record holding `jpeg` and returns its offset.
std::int64_t appendPictureRecord(std::vector<std::uint8_t>& records, std::span<const std::uint8_t> jpeg);

} // namespace forms
