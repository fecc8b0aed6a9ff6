#include "EmbeddedDescription.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

using forms::Cell;

TEST_F(WindowTest, QuietStartUpLeavesTheStartValuesAndTheFramesInPlayingOrder)
{
    startUp();

    EXPECT_TRUE(window.n.sameAs(1));
    EXPECT_TRUE(window.hl.sameAs(0));
    EXPECT_TRUE(window.v1.sameAs(19));
    EXPECT_TRUE(window.v2.sameAs(20));
    for (const Cell* cell : { &window.l, &window.m, &window.mm, &window.nm, &window.n1, &window.m1, &window.mm1, &window.XYold })
        EXPECT_TRUE(cell->isEmpty());
    EXPECT_EQ(window.frameSlot(0), nullptr);
    for (std::int16_t k = 1; k <= 20; ++k)
        EXPECT_EQ(window.frameSlot(k), window.Image1(static_cast<std::int16_t>(21 - k)).picture) << "slot " << k;
}

TEST_F(WindowTest, FrameTableSlotsOutsideZeroToTwentyAreRefused)
{
    for (int k : { -1, 21, 1000 })
        EXPECT_THROW(window.frameSlot(k), forms::RuntimeError) << k;
}

TEST_F(WindowTest, TheFirstTicksShowSlotTwoToTwentyThenOneThenTwo)
{
    startUp();
    std::vector<int> shown;
    for (int tick = 0; tick < 21; ++tick) {
        window.OnTimerTick();
        shown.push_back(shownSlot());
    }
    std::vector<int> expected;
    for (int k = 2; k <= 20; ++k)
        expected.push_back(k);
    expected.push_back(1);
    expected.push_back(2);
    EXPECT_EQ(shown, expected);
}

TEST_F(WindowTest, ATickWithoutACommandDuringStartUpChangesNothingAndShowsSlotOne)
{
    std::vector<int> shown;
    startUp([&](int pass) {
        window.OnTimerTick();
        EXPECT_TRUE(window.l.isEmpty()) << pass;
        EXPECT_TRUE(window.n.isEmpty()) << pass;
        EXPECT_TRUE(window.m.isEmpty() && window.mm.isEmpty()) << pass;
        shown.push_back(shownSlot());
    });
    // Slot 1 is empty until the last pass fills it.
    std::vector<int> expected(19, -1);
    expected.push_back(1);
    EXPECT_EQ(shown, expected);
}

TEST_F(WindowTest, ACommandKeyDuringStartUpIsReplacedByTheStartValue)
{
    startUp([&](int pass) {
        if (pass == 7)
            key('-');
    });
    EXPECT_TRUE(window.n.sameAs(1));
    window.OnTimerTick();
    EXPECT_EQ(shownSlot(), 2) << "the drawing runs forwards as after a quiet start";
}

// Without a frame count no step can be taken; such a tick must neither fail
// nor move, and the command waits for start-up to replace it.
TEST_F(WindowTest, ATickThatMeetsACommandBeforeTheFrameCountExistsMovesNothing)
{
    for (char command : { '-', '+', '/', '.' }) {
        Drovik_Radial_tilting fresh;
        forms::Runtime::instance().setYieldObserver({});
        std::int16_t code = command;
        fresh.OnPictureKeyPress(code);
        Cell pending = fresh.n;
        fresh.OnTimerTick();
        EXPECT_TRUE(fresh.l.isEmpty()) << command;
        EXPECT_TRUE(fresh.n.sameAs(pending)) << command;
        EXPECT_TRUE(fresh.m.isEmpty() && fresh.mm.isEmpty()) << command;
        EXPECT_EQ(fresh.Picture1.picture(), nullptr) << command;
    }
    startUp([&](int pass) {
        if (pass == 3)
            key('-');
        window.OnTimerTick();
    });
    EXPECT_TRUE(window.n.sameAs(1));
    EXPECT_TRUE(window.l.isEmpty());
}

TEST_F(WindowTest, AClickDuringStartUpLeavesManualModeOnWithEmptyCopies)
{
    startUp([&](int pass) {
        if (pass == 4)
            window.OnPictureClick();
    });
    EXPECT_TRUE(window.nm.sameAs(1));
    EXPECT_TRUE(window.n1.isEmpty() && window.m1.isEmpty() && window.mm1.isEmpty());
    EXPECT_TRUE(window.n.sameAs(1));

    window.OnTimerTick();
    EXPECT_EQ(shownSlot(), 2) << "manual mode stops nothing by itself";

    window.OnPictureClick(); // leaves manual mode: puts back an empty command
    EXPECT_TRUE(window.n.isEmpty());
    for (int tick = 0; tick < 3; ++tick) {
        window.OnTimerTick();
        EXPECT_EQ(shownSlot(), 2) << "an empty command stands still";
    }
}

TEST_F(WindowTest, EscDuringStartUpEndsTheProgramBeforeAnyStartValue)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            startUp([&](int pass) {
                if (pass == 2)
                    key(27);
            });
            std::_Exit(3);
        },
        testing::ExitedWithCode(0), "");
}

namespace {

// The engine's picture records with the coded data of the fifth picture
// (Image1(16)) broken in its middle; every header stays sound.
std::vector<std::uint8_t> recordsWithABrokenFifthPicture()
{
    std::span<const std::uint8_t> embedded = embeddedPictureRecords();
    std::vector<std::uint8_t> records(embedded.begin(), embedded.end());
    auto countAt = [&](std::size_t at) {
        return std::size_t(records[at]) | std::size_t(records[at + 1]) << 8 | std::size_t(records[at + 2]) << 16 | std::size_t(records[at + 3]) << 24;
    };
    std::size_t offset = 0;
    for (int record = 1; record < 5; ++record)
        offset += 4 + countAt(offset);
    std::size_t middle = offset + 4 + countAt(offset) / 2;
    for (std::size_t i = middle; i < middle + 16; i += 2) {
        records[i] = 0xFF;
        records[i + 1] = 0xD5;
    }
    return records;
}

} // namespace

// The frames decode after the window is shown, as the program prepares
// them; a frame that does not decode is met where a tick first shows it (the
// fifth: slot 5, at the fourth tick after start-up) and still ends the
// program through the run-time error report.
TEST(StartupFaultTest, AFrameThatFailsToDecodeAfterTheShowEndsTheProgramWithTheErrorReport)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<std::uint8_t> records = recordsWithABrokenFifthPicture();
    EXPECT_EXIT(
        {
            Drovik_Radial_tilting window(forms::buildForm(forms::prepareForm(embeddedDescriptionText(), records)));
            window.show();
            window.Timer1.setIntervalMs(20); // as a movement over the drawing would
            std::fprintf(stderr, "shown: %d\n", window.form().isVisible());
            QTimer::singleShot(10'000, [] { std::_Exit(3); });
            QApplication::exec();
            std::_Exit(4);
        },
        testing::ExitedWithCode(1), "shown: 1\n.*run-time error 321: Invalid window description: Image1\\(16\\): Picture: Invalid picture");
}
