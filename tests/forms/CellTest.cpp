/*
 * Runs Cell's arithmetic, comparisons and conversions through tables of cases, each traced on
 * failure by its operands as PrintTo writes them. errorNumberOf turns a thrown RuntimeError into
 * its number, so one EXPECT_EQ checks both a raise and its absence. Results are checked with
 * sameAs rather than ==, because == treats empty and zero as equal while sameAs also compares the
 * kind. The tables use the numbers `overflow` and `divisionByZero` that RuntimeError::number() is
 * expected to give.
 */
#include "Cell.h"
#include "RuntimeError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace forms {

// Failure messages show the kind as well as the value: 0 and empty differ.
void PrintTo(const Cell& cell, std::ostream* out)
{
    switch (cell.kind()) {
    case Cell::Kind::Empty:
        *out << "Empty";
        return;
    case Cell::Kind::Integer:
        *out << "Integer " << cell.toDouble();
        return;
    case Cell::Kind::Float:
        *out << "Float " << cell.toDouble();
        return;
    }
}

namespace {

    // The run-time error number that `work` raises, or nothing.
    template<typename Work>
    std::optional<int> errorNumberOf(Work&& work)
    {
        // Only RuntimeError is caught, so any other exception leaves the test as a failure.
        // Whatever `work` returns is dropped, so callers that want a result assign it inside the
        // lambda.
        try {
            work();
        } catch (const RuntimeError& error) {
            return error.number();
        }
        return std::nullopt;
    }

    constexpr int overflow = 6;
    constexpr int divisionByZero = 11;

    enum class Op { Add, Subtract, Multiply, Modulo };

    // Used only to build the trace text; the "?" after the switch keeps the function returning a
    // value for an Op outside the four.
    const char* symbol(Op op)
    {
        switch (op) {
        case Op::Add:
            return "+";
        case Op::Subtract:
            return "-";
        case Op::Multiply:
            return "*";
        case Op::Modulo:
            return "%";
        }
        return "?";
    }

    Cell apply(const Cell& a, Op op, const Cell& b)
    {
        switch (op) {
        case Op::Add:
            return a + b;
        case Op::Subtract:
            return a - b;
        case Op::Multiply:
            return a * b;
        case Op::Modulo:
            return a % b;
        }
        return {};
    }

    struct ArithmeticCase {
        Cell a;
        Op op = Op::Add;
        Cell b;
        Cell result; // compared with sameAs, so its kind counts too
        int error = 0; // the run-time error instead of a result
    };

    // gives sets error 0, so the loop checks the result; raises leaves the result empty, and the
    // loop never looks at it.
    ArithmeticCase gives(Cell a, Op op, Cell b, Cell result) { return { a, op, b, result, 0 }; }
    ArithmeticCase raises(Cell a, Op op, Cell b, int error) { return { a, op, b, {}, error }; }

    TEST(CellTest, ArithmeticKeepsSixteenBitsAndRaisesInsteadOfWrapping)
    {
        const Cell empty;
        // -200 * 163 = -32600 stays inside -32768..32767, while 200 * 200 = 40000 does not and
        // raises. Modulo rounds a float operand half to even first: 6.5f becomes 6 (6 % 4 = 2),
        // 7.5f becomes 8 (8 % 3 = 2), 2.5f becomes 2 (7 % 2 = 1), and 0.4f becomes 0, which raises
        // division by zero.
        const std::vector<ArithmeticCase> cases = {
            // Empty counts as 0, and a result is never empty.
            gives(empty, Op::Add, empty, Cell(0)),
            gives(empty, Op::Add, Cell(5), Cell(5)),
            gives(empty, Op::Subtract, Cell(1), Cell(-1)),
            gives(Cell(0.25f), Op::Add, empty, Cell(0.25f)),
            gives(Cell(7), Op::Subtract, Cell(10), Cell(-3)),
            gives(Cell(-200), Op::Multiply, Cell(163), Cell(-32600)),
            gives(Cell(32766), Op::Add, Cell(1), Cell(32767)),
            gives(Cell(-32767), Op::Subtract, Cell(1), Cell(-32768)),
            // A float operand makes the result a float, which has room.
            gives(Cell(2), Op::Add, Cell(0.5f), Cell(2.5f)),
            gives(Cell(1.5f), Op::Multiply, Cell(2), Cell(3.0f)),
            gives(Cell(32767), Op::Add, Cell(1.0f), Cell(32768.0f)),
            // Integers never wrap.
            raises(Cell(32767), Op::Add, Cell(1), overflow),
            raises(Cell(-32768), Op::Subtract, Cell(1), overflow),
            raises(Cell(200), Op::Multiply, Cell(200), overflow),
            raises(Cell(-32768), Op::Multiply, Cell(-1), overflow),
            raises(Cell(3.0e38f), Op::Multiply, Cell(10.0f), overflow),
            // Modulo takes the dividend's sign and rounds floats half to even first.
            gives(Cell(7), Op::Modulo, Cell(3), Cell(1)),
            gives(Cell(-7), Op::Modulo, Cell(3), Cell(-1)),
            gives(Cell(7), Op::Modulo, Cell(-3), Cell(1)),
            gives(Cell(-7), Op::Modulo, Cell(-3), Cell(-1)),
            gives(Cell(-32768), Op::Modulo, Cell(-1), Cell(0)),
            gives(empty, Op::Modulo, Cell(3), Cell(0)),
            gives(Cell(6.5f), Op::Modulo, Cell(4), Cell(2)),
            gives(Cell(7.5f), Op::Modulo, Cell(3), Cell(2)),
            gives(Cell(7), Op::Modulo, Cell(2.5f), Cell(1)),
            raises(Cell(7), Op::Modulo, Cell(0), divisionByZero),
            raises(Cell(7), Op::Modulo, empty, divisionByZero),
            raises(Cell(7), Op::Modulo, Cell(0.4f), divisionByZero),
        };
        for (const ArithmeticCase& c : cases) {
            SCOPED_TRACE(testing::PrintToString(c.a) + " " + symbol(c.op) + " " + testing::PrintToString(c.b));
            if (c.error != 0) {
                EXPECT_EQ(errorNumberOf([&] { apply(c.a, c.op, c.b); }), c.error);
                continue;
            }
            // If apply throws, `result` stays unset and the sameAs check is skipped; the EXPECT_EQ
            // above has already reported the throw.
            std::optional<Cell> result;
            EXPECT_EQ(errorNumberOf([&] { result = apply(c.a, c.op, c.b); }), std::nullopt);
            if (result) {
                EXPECT_TRUE(result->sameAs(c.result)) << "got " << testing::PrintToString(*result);
            }
        }
    }

    // Each pair is checked both ways round. The expected b < a is taken as neither equal nor less,
    // so each case states its order only once.
    TEST(CellTest, ComparisonsCountEmptyAsZeroAndFloatsExactly)
    {
        struct Case {
            Cell a;
            Cell b;
            bool equal = false;
            bool less = false;
        };
        const Cell empty;
        // The next float above 0.1f: telling it from 0.1f shows that floats are compared with no
        // tolerance.
        const float justAboveTenth = std::nextafter(0.1f, 1.0f);
        const std::vector<Case> cases = {
            { empty, Cell(0), true, false },
            { empty, Cell(0.0f), true, false },
            { empty, empty, true, false },
            { empty, Cell(1), false, true },
            { Cell(-1), empty, false, true },
            { Cell(-0.5f), empty, false, true },
            { Cell(2), Cell(2.0f), true, false },
            { Cell(2), Cell(2.5f), false, true },
            { Cell(0.1f), Cell(0.1f), true, false },
            { Cell(0.1f), Cell(justAboveTenth), false, true },
            { Cell(32767), Cell(32767.5f), false, true },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::PrintToString(c.a) + " against " + testing::PrintToString(c.b));
            EXPECT_EQ(c.a == c.b, c.equal);
            EXPECT_EQ(c.b == c.a, c.equal);
            EXPECT_EQ(c.a < c.b, c.less);
            EXPECT_EQ(c.b < c.a, !c.equal && !c.less);
        }
    }

    // Halves go to the even neighbour: 0.5 gives 0, 1.5 gives 2, 2.5 gives 2 and -1.5 gives -2.
    // `value` starts at -1, so a conversion that never stored anything does not pass as 0.
    TEST(CellTest, ToInt32RoundsHalfToEvenAndOverflowsOutsideItsRange)
    {
        struct Case {
            Cell cell;
            std::int32_t expected = 0;
        };
        const std::vector<Case> cases = {
            { Cell(), 0 },
            { Cell(0.5f), 0 },
            { Cell(1.5f), 2 },
            { Cell(2.5f), 2 },
            { Cell(-0.5f), 0 },
            { Cell(-1.5f), -2 },
            { Cell(2.4f), 2 },
            { Cell(-2.6f), -3 },
            { Cell(-32768), -32768 },
            { Cell(-2147483648.0f), std::numeric_limits<std::int32_t>::min() },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::PrintToString(c.cell));
            std::int32_t value = -1;
            EXPECT_EQ(errorNumberOf([&] { value = c.cell.toInt32(); }), std::nullopt);
            EXPECT_EQ(value, c.expected);
        }

        // -2147483648.0f is exactly the int32 minimum, so the next float below it is the nearest
        // value outside the range on that side; 2147483648.0f is one past the maximum.
        const float belowInt32 = std::nextafter(-2147483648.0f, -3.0e9f);
        for (Cell outside : { Cell(2147483648.0f), Cell(belowInt32), Cell(3.0e38f), Cell(std::numeric_limits<float>::infinity()) }) {
            SCOPED_TRACE(testing::PrintToString(outside));
            EXPECT_EQ(errorNumberOf([&] { outside.toInt32(); }), overflow);
        }
    }

    // The range is checked on the rounded value. 2147483647.5 rounds to the even 2147483648, one
    // past the maximum, and overflows. -2147483648.5 rounds to the even -2147483648, which is
    // inside. -2147483648.6 rounds to -2147483649 and overflows, and NaN overflows too.
    TEST(CellTest, RoundToInt32DecidesTheEdgesOfItsRangeAfterRounding)
    {
        EXPECT_EQ(roundToInt32(2147483647.4), 2147483647);
        EXPECT_EQ(roundToInt32(-2147483648.5), std::numeric_limits<std::int32_t>::min()); // the even neighbour is inside
        EXPECT_EQ(errorNumberOf([] { roundToInt32(2147483647.5); }), overflow);
        EXPECT_EQ(errorNumberOf([] { roundToInt32(-2147483648.6); }), overflow);
        EXPECT_EQ(errorNumberOf([] { roundToInt32(std::nan("")); }), overflow);
    }

    TEST(CellTest, SameAsTellsEmptyFromZero)
    {
        EXPECT_TRUE(Cell().isEmpty());
        EXPECT_TRUE(Cell().sameAs(Cell()));
        EXPECT_FALSE(Cell().sameAs(Cell(0)));
        EXPECT_FALSE(Cell(0).sameAs(Cell(0.0f)));
        EXPECT_TRUE(Cell(3).sameAs(Cell(3)));
        EXPECT_FALSE(Cell(3).sameAs(Cell(4)));
    }

    // The int constructor checks the sixteen-bit range itself, so 32768 and -32769, one past each
    // end, already raise.
    TEST(CellTest, ConstructionFromIntRaisesOverflowOutsideSixteenBits)
    {
        EXPECT_EQ(errorNumberOf([] { Cell(32767); }), std::nullopt);
        EXPECT_EQ(errorNumberOf([] { Cell(-32768); }), std::nullopt);
        EXPECT_EQ(errorNumberOf([] { Cell(32768); }), overflow);
        EXPECT_EQ(errorNumberOf([] { Cell(-32769); }), overflow);
        EXPECT_EQ(errorNumberOf([] { Cell(70000); }), overflow);
    }

} // namespace
} // namespace forms
