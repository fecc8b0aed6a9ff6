#include "WindowFixture.h"

#include <optional>

using forms::Cell;

namespace {

// One row of the tick's transition table. A flag given as 0 is tried both as
// 0 and as an empty cell; an "after" of nullopt means the tick must leave the
// cell exactly as it was, empty included.
struct Transition {
    std::optional<int> n; // nullopt: empty
    int m;
    int mm;
    int move;
    std::optional<int> nAfter;
    std::optional<int> mAfter;
    std::optional<int> mmAfter;
};

constexpr auto same = std::nullopt;

const Transition transitions[] = {
    // n before, m, mm, move, n after, m after, mm after
    { std::nullopt, 0, 0, 0, same, same, same },
    { std::nullopt, 1, 0, -1, same, same, same },
    { std::nullopt, 0, 1, 0, same, same, same },
    { -2, 0, 0, -1, 0, 0, 0 },
    { -2, 1, 0, 0, 0, 0, 0 },
    { -2, 0, 1, 0, 0, 0, 0 },
    { -1, 0, 0, -2, 1, 1, 0 },
    { -1, 1, 0, -2, 1, 1, 0 },
    { -1, 0, 1, -2, 1, 1, 0 },
    { 0, 0, 0, 0, same, same, same },
    { 0, 1, 0, -1, same, same, same },
    { 0, 0, 1, 0, same, same, same },
    { 1, 0, 0, 1, same, same, same },
    { 1, 1, 0, -1, same, same, same },
    { 1, 0, 1, 1, same, same, same },
    { 2, 0, 0, 1, 0, 0, 0 },
    { 2, 1, 0, 0, 0, 0, 0 },
    { 2, 0, 1, 0, 0, 0, 0 },
    { 3, 0, 0, 2, 1, 0, 1 },
    { 3, 1, 0, 2, 1, 0, 1 },
    { 3, 0, 1, 2, 1, 0, 1 },
};

Cell cellOf(std::optional<int> value) { return value ? Cell(*value) : Cell(); }

void expectAfter(const Cell& after, const Cell& before, std::optional<int> expected, const char* name)
{
    if (expected)
        EXPECT_TRUE(after.sameAs(*expected)) << name << " should be " << *expected;
    else
        EXPECT_TRUE(after.sameAs(before)) << name << " should stay as it was";
}

} // namespace

TEST_F(WindowTest, EveryRowOfTheTransitionTable)
{
    startUp();
    for (const Transition& row : transitions) {
        // Each 0 flag is tried as 0 and as empty; positions at both ends of
        // the table too, where the step wraps.
        for (bool emptyFlags : { false, true }) {
            for (std::optional<int> position : { std::optional<int>(), std::optional<int>(0), std::optional<int>(1), std::optional<int>(19) }) {
                SCOPED_TRACE(testing::Message() << "n " << (row.n ? std::to_string(*row.n) : "empty") << ", m " << row.m << ", mm " << row.mm
                                                << (emptyFlags ? " (0 as empty)" : "") << ", l " << (position ? std::to_string(*position) : "empty"));
                Cell m = row.m == 0 && emptyFlags ? Cell() : Cell(row.m);
                Cell mm = row.mm == 0 && emptyFlags ? Cell() : Cell(row.mm);
                Cell n = cellOf(row.n);
                Cell l = cellOf(position);
                window.n = n;
                window.m = m;
                window.mm = mm;
                window.l = l;

                window.OnTimerTick();

                // Only the stop-or-step commands write l without moving it.
                bool stepTaken = row.move != 0 || (row.n && (*row.n == 2 || *row.n == -2));
                if (!stepTaken) {
                    EXPECT_TRUE(window.l.sameAs(l)) << "l must not be written";
                } else {
                    int expected = ((position.value_or(0) + row.move) % 20 + 20) % 20;
                    EXPECT_TRUE(window.l.sameAs(expected)) << "l should be " << expected;
                }
                expectAfter(window.n, n, row.nAfter, "n");
                expectAfter(window.m, m, row.mAfter, "m");
                expectAfter(window.mm, mm, row.mmAfter, "mm");
                EXPECT_EQ(shownSlot(), 1 + static_cast<int>(window.l.toDouble()));
            }
        }
    }
}

TEST_F(WindowTest, RunCommandsMoveTwoFramesOnTheirTickThenOneAPerTick)
{
    startUp();
    auto positionsAfterTicks = [&](int ticks) {
        std::vector<int> positions;
        for (int i = 0; i < ticks; ++i) {
            window.OnTimerTick();
            positions.push_back(window.l.toInt32());
        }
        return positions;
    };

    window.l = 5;
    key('-');
    EXPECT_EQ(positionsAfterTicks(5), (std::vector<int> { 3, 2, 1, 0, 19 }));

    window.l = 18;
    key('+');
    EXPECT_EQ(positionsAfterTicks(3), (std::vector<int> { 0, 1, 2 }));

    // The same command again before every tick moves two frames each time.
    std::vector<int> positions;
    for (int i = 0; i < 3; ++i) {
        key(',');
        window.OnTimerTick();
        positions.push_back(window.l.toInt32());
    }
    EXPECT_EQ(positions, (std::vector<int> { 4, 6, 8 }));
}

TEST_F(WindowTest, StopOrStepCommandsDependOnHowTheDrawingRan)
{
    struct Case {
        const char* run; // the keys that set up the run, each followed by a tick
        char command;
        int move;
    };
    const Case cases[] = {
        { "", '.', +1 }, // running forwards as after start
        { "", '/', -1 },
        { "+", '.', 0 }, // running forwards after a forwards command
        { "+", '/', 0 },
        { "-", '*', 0 }, // running backwards
        { "-", '/', 0 },
        { ".", '.', +1 }, // standing
        { ".", '/', -1 },
    };
    startUp();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "run \"" << c.run << "\", then '" << c.command << "'");
        // Running forwards as after start, from the middle of the table.
        window.n = 1;
        window.l = 10;
        window.m = Cell();
        window.mm = Cell();
        for (const char* k = c.run; *k; ++k) {
            key(*k);
            window.OnTimerTick();
        }
        int before = window.l.toInt32();
        key(c.command);
        window.OnTimerTick();
        EXPECT_EQ(window.l.toInt32(), ((before + c.move) % 20 + 20) % 20);
        window.OnTimerTick();
        window.OnTimerTick();
        EXPECT_EQ(window.l.toInt32(), ((before + c.move) % 20 + 20) % 20) << "then it stands";
    }
}

TEST_F(WindowTest, StandingAtEitherEndAStepWraps)
{
    startUp();
    key('.');
    window.OnTimerTick();
    window.l = 0;
    key('/');
    window.OnTimerTick();
    EXPECT_TRUE(window.l.sameAs(19));
    key('.');
    window.OnTimerTick();
    EXPECT_TRUE(window.l.sameAs(0));
    EXPECT_EQ(shownSlot(), 1);
}
