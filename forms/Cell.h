#pragma once

#include <cstdint>
#include <variant>

namespace forms {

// An untyped numeric run-state cell: empty, a 16-bit integer or a 32-bit float.
// An empty cell counts as 0 in arithmetic and comparisons, and stays empty until
// something is stored into it. Integer arithmetic never wraps: a result outside
// 16 bits raises an overflow run-time error, and a modulo by 0 (or by an empty
// cell) raises division by zero.
class Cell {
public:
    enum class Kind { Empty, Integer, Float };

    constexpr Cell() = default;
    // Range-checked: a value outside 16 bits raises an overflow error.
    Cell(int value);
    constexpr Cell(float value)
        : m_value(value)
    {
    }

    Kind kind() const { return static_cast<Kind>(m_value.index()); }
    bool isEmpty() const { return kind() == Kind::Empty; }

    // The value as a double, empty counting as 0.
    double toDouble() const;
    // Conversion to a 32-bit integer; a float is rounded half to even and an
    // out-of-range one raises an overflow error.
    std::int32_t toInt32() const;

    // Same kind and same value: "empty" differs from "0" here, unlike ==.
    bool sameAs(const Cell& other) const { return m_value == other.m_value; }

    friend Cell operator+(const Cell& a, const Cell& b);
    friend Cell operator-(const Cell& a, const Cell& b);
    friend Cell operator*(const Cell& a, const Cell& b);
    // Remainder with the dividend's sign; floats are rounded to integers first.
    friend Cell operator%(const Cell& a, const Cell& b);

    // Numeric comparisons, empty counting as 0; floats compare exactly.
    friend bool operator==(const Cell& a, const Cell& b);
    friend bool operator<(const Cell& a, const Cell& b);

private:
    std::variant<std::monostate, std::int16_t, float> m_value;
};

// Rounds half to even into a 32-bit integer, raising overflow outside its range.
std::int32_t roundToInt32(double value);

} // namespace forms
