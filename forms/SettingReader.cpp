/*
 * Checks one control's settings a name at a time. Each typed reader looks the name up through
 * take, which records it. An absent name gives the fallback; a present one has its kind and range
 * checked, and a mismatch throws through fail. finish must come after every read, and reports any
 * setting never taken as unknown. Each fault names the label, the setting and its line.
 */
#include "SettingReader.h"

#include "RuntimeError.h"
#include "Twips.h"

#include <algorithm>
#include <utility>

namespace forms {

SettingReader::SettingReader(const ControlNode& node, std::string label)
    : m_node(node)
    , m_label(std::move(label))
{
}

void SettingReader::fail(const Setting& setting, const std::string& what) const
{
    throw RuntimeError::badDescription(m_label + ": " + setting.name + " (line " + std::to_string(setting.line) + "): " + what);
}

void SettingReader::fail(const std::string& what) const
{
    throw RuntimeError::badDescription(m_label + " (line " + std::to_string(m_node.line) + "): " + what);
}

// m_taken is a set of names, so reading a name twice is harmless; a name not found is not recorded
// and cannot hide an unknown setting.
const Setting* SettingReader::take(std::string_view name)
{
    const Setting* setting = m_node.find(name);
    if (setting)
        m_taken.insert(setting->name);
    return setting;
}

std::int64_t SettingReader::integer(std::string_view name, std::int64_t fallback, std::int64_t min, std::int64_t max)
{
    const Setting* setting = take(name);
    if (!setting)
        return fallback;
    if (setting->value.kind != SettingValue::Kind::Integer)
        fail(*setting, "a whole number is needed, not " + setting->value.text);
    // Both bounds are inclusive: with 0 to 100, a value of 101 fails as "101 lies outside 0 to
    // 100".
    if (setting->value.integer < min || setting->value.integer > max)
        fail(*setting, std::to_string(setting->value.integer) + " lies outside " + std::to_string(min) + " to " + std::to_string(max));
    return setting->value.integer;
}

float SettingReader::single(std::string_view name, float fallback)
{
    const Setting* setting = take(name);
    if (!setting)
        return fallback;
    if (setting->value.kind != SettingValue::Kind::Integer && setting->value.kind != SettingValue::Kind::Decimal)
        fail(*setting, "a number is needed, not " + setting->value.text);
    double value = setting->value.decimal;
    // Written negated so that NaN, for which both comparisons are false, is refused too; the
    // bounds are exclusive, so 1e6 itself fails.
    if (!(value > -1e6 && value < 1e6))
        fail(*setting, "the number " + setting->value.text + " is out of range");
    return static_cast<float>(value);
}

bool SettingReader::flag(std::string_view name, bool fallback)
{
    const Setting* setting = take(name);
    if (!setting)
        return fallback;
    // The match is case-sensitive: "true" or "TRUE" falls through to the fault.
    if (setting->value.kind == SettingValue::Kind::Word && setting->value.text == "True")
        return true;
    if (setting->value.kind == SettingValue::Kind::Word && setting->value.text == "False")
        return false;
    fail(*setting, "True or False is needed, not " + setting->value.text);
}

std::string SettingReader::word(std::string_view name, std::string fallback, std::initializer_list<std::string_view> allowed)
{
    const Setting* setting = take(name);
    if (!setting)
        return fallback;
    if (setting->value.kind == SettingValue::Kind::Word && std::find(allowed.begin(), allowed.end(), setting->value.text) != allowed.end())
        return setting->value.text;
    // Builds the list for the message, e.g. allowed {"Left", "Right"} gives "Left, Right".
    std::string choices;
    for (std::string_view choice : allowed)
        choices += (choices.empty() ? "" : ", ") + std::string(choice);
    fail(*setting, "one of " + choices + " is needed, not " + setting->value.text);
}

std::string SettingReader::text(std::string_view name)
{
    const Setting* setting = take(name);
    // There is no fallback parameter: an absent text reads as the empty string.
    if (!setting)
        return {};
    if (setting->value.kind != SettingValue::Kind::Text)
        fail(*setting, "a quoted text is needed, not " + setting->value.text);
    return setting->value.text;
}

int SettingReader::pixels(std::string_view name, std::int64_t fallback, std::int64_t min)
{
    // The default range is 0 to maxTwips, which fits in an int. For example, 1440 twips gives
    // (1440 + 7) / 15 = 96 pixels.
    return twipsToPixels(static_cast<int>(integer(name, fallback, min, maxTwips)));
}

void SettingReader::finish() const
{
    // Goes in the node's order, so the first untaken setting is the one reported.
    for (const Setting& setting : m_node.settings) {
        if (!m_taken.contains(setting.name))
            fail(setting, "unknown setting for a " + m_node.type);
    }
}

} // namespace forms
