/*
 * Gives Cell its arithmetic, conversions and comparisons. Each result is worked out in a wider
 * type, a 64-bit integer or a double, and only then narrowed, so an out-of-range result raises
 * overflow instead of wrapping or turning infinite. In +, - and * a float operand makes the result
 * a float, while % always gives an integer; an empty cell acts as 0 throughout.
 */
#include "Cell.h"

#include "RuntimeError.h"

#include <cmath>
#include <limits>

namespace forms {

namespace {

    bool isFloat(const Cell& c) { return c.kind() == Cell::Kind::Float; }

    Cell integerResult(std::int64_t value)
    {
        // Checked on the 64-bit value before narrowing: 300 * 200 = 60000 exceeds 32767 and raises
        // overflow rather than wrapping.
        if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
            throw RuntimeError::overflow();
        return Cell(static_cast<int>(value));
    }

    Cell floatResult(double value)
    {
        auto single = static_cast<float>(value);
        // Checked after narrowing, since a double such as 1e39 is finite but becomes infinity as a
        // float.
        if (!std::isfinite(single))
            throw RuntimeError::overflow();
        return Cell(single);
    }

    template<typename IntOp, typename FloatOp>
    Cell combine(const Cell& a, const Cell& b, IntOp intOp, FloatOp floatOp)
    {
        if (isFloat(a) || isFloat(b))
            return floatResult(floatOp(a.toDouble(), b.toDouble()));
        return integerResult(intOp(static_cast<std::int64_t>(a.toDouble()), static_cast<std::int64_t>(b.toDouble())));
    }

} // namespace

Cell::Cell(int value)
{
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        throw RuntimeError::overflow();
    m_value = static_cast<std::int16_t>(value);
}

double Cell::toDouble() const
{
    switch (kind()) {
    case Kind::Empty:
        return 0.0;
    case Kind::Integer:
        return std::get<std::int16_t>(m_value);
    case Kind::Float:
        return std::get<float>(m_value);
    }
    return 0.0;
}

std::int32_t Cell::toInt32() const { return roundToInt32(toDouble()); }

std::int32_t roundToInt32(double value)
{
    if (!std::isfinite(value))
        throw RuntimeError::overflow();
    // nearbyint follows the current rounding mode, which is to-nearest-even
    // unless someone changed it; the program never does.
    double rounded = std::nearbyint(value);
    // Checked before the cast, since converting an out-of-range double to int32 is undefined; 2.5
    // rounds to 2 and 3.5 to 4.
    if (rounded < std::numeric_limits<std::int32_t>::min() || rounded > std::numeric_limits<std::int32_t>::max())
        throw RuntimeError::overflow();
    return static_cast<std::int32_t>(rounded);
}

Cell operator+(const Cell& a, const Cell& b)
{
    return combine(a, b, [](auto x, auto y) { return x + y; }, [](double x, double y) { return x + y; });
}

Cell operator-(const Cell& a, const Cell& b)
{
    return combine(a, b, [](auto x, auto y) { return x - y; }, [](double x, double y) { return x - y; });
}

Cell operator*(const Cell& a, const Cell& b)
{
    return combine(a, b, [](auto x, auto y) { return x * y; }, [](double x, double y) { return x * y; });
}

Cell operator%(const Cell& a, const Cell& b)
{
    // The divisor is converted first, so a zero divisor raises division by zero before the
    // dividend is looked at; the remainder keeps the dividend's sign, so -7 % 3 gives -1.
    std::int64_t divisor = b.toInt32();
    if (divisor == 0)
        throw RuntimeError::divisionByZero();
    std::int64_t dividend = a.toInt32();
    return integerResult(dividend % divisor);
}

bool operator==(const Cell& a, const Cell& b) { return a.toDouble() == b.toDouble(); }

bool operator<(const Cell& a, const Cell& b) { return a.toDouble() < b.toDouble(); }

} // namespace forms
