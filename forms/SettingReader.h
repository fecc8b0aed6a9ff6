#pragma once

#include "Description.h"

#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>

namespace forms {

// Reads one control's settings by name, and knows which were read, so that
// a setting nobody asked for is reported as unknown. Every fault is an
// invalid-description run-time error naming the control, the setting and
// its line.
class SettingReader {
public:
    // Lengths beyond this many twips are refused as faults.
    static constexpr std::int64_t maxTwips = 1'000'000;

    SettingReader(const ControlNode& node, std::string label);

    const std::string& label() const { return m_label; }

    [[noreturn]] void fail(const Setting& setting, const std::string& what) const;
    [[noreturn]] void fail(const std::string& what) const;

    const Setting* take(std::string_view name);

    std::int64_t integer(std::string_view name, std::int64_t fallback, std::int64_t min, std::int64_t max);
    float single(std::string_view name, float fallback);
    bool flag(std::string_view name, bool fallback);
    std::string word(std::string_view name, std::string fallback, std::initializer_list<std::string_view> allowed);
    std::string text(std::string_view name);
    // A length in twips, as whole pixels.
    int pixels(std::string_view name, std::int64_t fallback, std::int64_t min = 0);

    // Every setting must have been read by now.
    void finish() const;

private:
    const ControlNode& m_node;
    std::string m_label;
    std::set<std::string> m_taken;
};

} // namespace forms
