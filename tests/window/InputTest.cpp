/*
 * Drives the window's key, mouse, click and timer handlers by calling them directly on the
 * fixture's window, in the exact order each case needs, then checks the resulting cells and
 * Timer1's interval. Two tests run the handlers inside death tests and expect exit code 0. A
 * trailing std::_Exit(3) makes a handler that returns fail those tests. One test sends real Qt
 * mouse events to Picture1 instead of calling the click handler.
 */
#include "WindowFixture.h"

#include <QMouseEvent>
#include <QCoreApplication>

#include <cstdio>
#include <map>

using forms::Cell;

TEST_F(WindowTest, KeysSetTheirCommandAndEveryOtherCodeChangesNothing)
{
    // The keys expected to change n, with the value each should leave. '+' and ',' share 3, and
    // '*' and '.' share 2; every other code must leave the 9 set before the call.
    const std::map<int, int> commands = { { '-', -1 }, { '+', 3 }, { ',', 3 }, { '/', -2 }, { '*', 2 }, { '.', 2 } };
    std::vector<int> codes;
    for (int code = 0; code <= 255; ++code)
        codes.push_back(code);
    for (int code : { -32768, -1, 256, 300, 32767 })
        codes.push_back(code);

    for (int code : codes) {
        if (code == 27)
            continue; // Esc ends the program: its own test
        SCOPED_TRACE(code);
        window.n = 9; // not a command: shows whether the key wrote n
        // The code is passed as a 16-bit variable and checked after the call, so any write to it
        // by the handler would show.
        std::int16_t keyAscii = static_cast<std::int16_t>(code);
        window.OnPictureKeyPress(keyAscii);
        EXPECT_EQ(keyAscii, code) << "the handler only reads the code";
        auto command = commands.find(code);
        EXPECT_TRUE(window.n.sameAs(command != commands.end() ? command->second : 9));
        EXPECT_EQ(window.Timer1.intervalMs(), 500);
    }
}

TEST_F(WindowTest, EscEndsTheProgramInEitherModeWithACommandPending)
{
    // The threadsafe style re-executes the test binary to run each death test instead of only
    // forking, so the child starts without the parent's threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    startUp();
    // Both blocks must leave through Esc with code 0: first with '.' pending, then after a click.
    // Reaching std::_Exit(3) means Esc returned.
    EXPECT_EXIT(
        {
            key('.');
            key(27);
            std::_Exit(3);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            window.OnPictureClick();
            key(27);
            std::_Exit(3);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(WindowTest, OnlyTheLastCommandBeforeATickCounts)
{
    startUp();
    window.l = 10;
    key('.');
    key('-');
    window.OnTimerTick();
    EXPECT_TRUE(window.l.sameAs(8)) << "the two-frame step back of '-'";
    window.OnTimerTick();
    EXPECT_TRUE(window.l.sameAs(7)) << "then running backwards";
}

TEST_F(WindowTest, MouseSpeedFollowsTheProductOfThePosition)
{
    struct Case {
        float x, y;
        int interval;
    };
    // The intervals match X times Y divided by 500, plus 1, rounded half to even, with negative
    // results giving 0. For example, 250 gives 1.5, rounded to 2, and 1000 times 1000 gives 2001.
    const Case cases[] = {
        { 0.0f, 0.0f, 1 }, // top-left corner of the drawing
        { 5.88f, 13.99f, 1 }, // bottom-right corner of the window: X * Y about 82
        { 10.0f, 25.0f, 2 }, // X * Y = 250: 1.5 goes to the even 2
        { 30.0f, 25.0f, 2 }, // 750: 2.5 goes to the even 2
        { 50.0f, 25.0f, 4 }, // 1250: 3.5 goes to 4
        { -10.0f, 25.0f, 0 }, // -250: 0.5 goes to 0, the ticks stop
        { -30.0f, 25.0f, 0 }, // -750: -0.5 goes to 0
        { 10.0f, -24.0f, 1 }, // -240: above 0.5
        { -40.0f, 25.0f, 0 }, // -1000: negative, stops the ticks like 0
        { -3000.0f, 2000.0f, 0 },
        { 1000.0f, 1000.0f, 2001 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        window.n = 1;
        move(c.x, c.y);
        EXPECT_EQ(window.Timer1.intervalMs(), c.interval);
        EXPECT_TRUE(window.n.sameAs(1)) << "normal mode leaves the command alone";
        EXPECT_TRUE(window.XYold.sameAs(Cell(c.x + c.y)));
    }
}

TEST_F(WindowTest, ManualModeMovementsStepByTheChangeOfTheSum)
{
    struct Case {
        float fromX, fromY, toX, toY;
        int command;
    };
    // One pixel of the picture box in its own scale, on each axis.
    const float pixelX = static_cast<float>(window.Picture1.toScale({ 1.0, 0.0 }).x());
    const float pixelY = static_cast<float>(window.Picture1.toScale({ 0.0, 1.0 }).y());
    // The expected command is -2 when toX + toY is below fromX + fromY and 2 otherwise: (2, 3) to
    // (2.5, 2) drops the sum from 5 to 4.5.
    const Case cases[] = {
        { 2.0f, 3.0f, 2.5f, 2.0f, -2 },
        { 1.0f, 1.0f, 1.5f, 0.5f, 2 }, // equal sums
        { 3.0f, 4.0f, 3.0f, 4.0f, 2 }, // the same position again
        { 3.0f, 4.0f, 3.5f, 4.0f, 2 }, // right
        { 3.0f, 4.0f, 3.0f, 4.5f, 2 }, // down
        { 3.0f, 4.0f, 2.5f, 4.0f, -2 }, // left
        { 3.0f, 4.0f, 3.0f, 3.5f, -2 }, // up
        { 3.0f, 4.0f, 3.0f + pixelX, 4.0f - pixelY, -2 }, // a pixel up weighs more than a pixel right
    };
    window.OnPictureClick();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.fromX << ", " << c.fromY << ") to (" << c.toX << ", " << c.toY << ")");
        // The first move sets the sum the second is compared with. n is reset between the two, so
        // only the second movement's result is read.
        move(c.fromX, c.fromY);
        window.n = 1;
        move(c.toX, c.toY);
        EXPECT_TRUE(window.n.sameAs(c.command));
        EXPECT_EQ(window.Timer1.intervalMs(), 500) << "manual mode leaves the interval alone";
    }
    // This is why the last case gives -2: one pixel up lowers the sum by more than one pixel right
    // raises it.
    EXPECT_GT(pixelY, pixelX);
}

TEST_F(WindowTest, TheFirstManualMovementComparesWithTheLastMovementBeforeOrWithZero)
{
    window.OnPictureClick();
    move(0.0f, 0.0f);
    EXPECT_TRUE(window.n.sameAs(2)) << "an empty XYold counts as 0";

    // A fresh window. Its normal-mode move at (4, 5) records sum 9 and an interval of 1, since 20
    // / 500 + 1 rounds to 1. Its first manual move, to sum 8.5, then compares below 9.
    Drovik_Radial_tilting other;
    other.OnPictureMouseMove(0, 0, 4.0f, 5.0f); // normal mode: only the interval and XYold
    EXPECT_EQ(other.Timer1.intervalMs(), 1);
    other.OnPictureClick();
    other.OnPictureMouseMove(1, 0, 4.0f, 4.5f);
    EXPECT_TRUE(other.n.sameAs(-2)) << "compared with the sum before the click";
}

TEST_F(WindowTest, ManualStepsMoveOneFramePerMovementAndTheSecondClickResumes)
{
    startUp();
    window.OnTimerTick(); // l = 1, running forwards as after start
    window.OnPictureClick();
    window.OnTimerTick();
    EXPECT_TRUE(window.l.sameAs(2)) << "manual mode stops nothing by itself";

    move(1.0f, 1.0f);
    window.OnTimerTick();
    EXPECT_TRUE(window.l.sameAs(3)) << "first movement: a step forwards from a run as after start";
    window.OnTimerTick();
    EXPECT_TRUE(window.l.sameAs(3)) << "then it holds";
    // Sum 1.5 is below the previous 2, so the step is backwards, from 3 to 2.
    move(0.5f, 1.0f);
    window.OnTimerTick();
    EXPECT_TRUE(window.l.sameAs(2));

    // Several movements before one tick: only the last counts.
    move(2.0f, 2.0f);
    // (2, 2) raises the sum from 1.5 to 4, but (1, 1) then drops it to 2, so the tick takes a
    // backward step from 2 to 1.
    move(1.0f, 1.0f);
    window.OnTimerTick();
    EXPECT_TRUE(window.l.sameAs(1));

    window.OnPictureClick(); // puts back n = 1 with empty flags
    window.OnTimerTick();
    EXPECT_TRUE(window.l.sameAs(2)) << "the run resumes from the frame reached";
}

TEST_F(WindowTest, AManualMovementOnlyStopsARunBegunByACommand)
{
    startUp();
    key('+');
    window.OnTimerTick();
    int reached = window.l.toInt32();
    window.OnPictureClick();
    move(3.0f, 3.0f);
    window.OnTimerTick();
    EXPECT_TRUE(window.l.sameAs(reached)) << "stopped, without a step";
}

TEST_F(WindowTest, TheFirstClickSavesTheRunAndTheSecondPutsItBack)
{
    startUp();
    window.OnPictureClick();
    EXPECT_TRUE(window.nm.sameAs(1));
    EXPECT_TRUE(window.n1.sameAs(1));
    EXPECT_TRUE(window.m1.isEmpty() && window.mm1.isEmpty());

    key('-');
    window.OnTimerTick();
    EXPECT_TRUE(window.m.sameAs(1));
    window.OnPictureClick();
    EXPECT_TRUE(window.nm.sameAs(0));
    EXPECT_TRUE(window.n.sameAs(1));
    EXPECT_TRUE(window.m.isEmpty() && window.mm.isEmpty()) << "whole cells come back, empty included";
}

TEST_F(WindowTest, APendingStepCommandIsAppliedSavedAndAppliedAgain)
{
    startUp();
    window.l = 10;
    key('.'); // running forwards as after start: one step forwards
    // The click comes while '.' is still pending. The tick after it applies '.' (10 to 11), and
    // the tick after the second click applies it again (11 to 12).
    window.OnPictureClick();
    window.OnTimerTick();
    EXPECT_TRUE(window.l.sameAs(11));
    window.OnTimerTick();
    EXPECT_TRUE(window.l.sameAs(11));
    window.OnPictureClick();
    window.OnTimerTick();
    EXPECT_TRUE(window.l.sameAs(12)) << "the saved command is applied a second time";
}

TEST_F(WindowTest, LeavingManualModeLosesAMovementsPendingCommand)
{
    startUp();
    key('.');
    window.OnTimerTick(); // standing
    int standing = window.l.toInt32();
    window.OnPictureClick();
    // Sum 10 leaves n at 2, and the second click must replace that with 0 so the tick leaves l
    // where it stood.
    move(5.0f, 5.0f);
    EXPECT_TRUE(window.n.sameAs(2));
    window.OnPictureClick();
    EXPECT_TRUE(window.n.sameAs(0));
    window.OnTimerTick();
    EXPECT_TRUE(window.l.sameAs(standing));
}

TEST_F(WindowTest, AThirdClickSavesAfresh)
{
    startUp();
    window.OnPictureClick();
    window.OnPictureClick();
    key('-');
    window.OnTimerTick();
    window.OnPictureClick();
    EXPECT_TRUE(window.n1.sameAs(1));
    EXPECT_TRUE(window.m1.sameAs(1));
    EXPECT_TRUE(window.mm1.sameAs(0));
}

// A double-click reaches the window as a Click, which switches the mode, and
// then a DblClick, which ends the program.
TEST_F(WindowTest, ADoubleClickSwitchesTheModeOnceThenEnds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    startUp();
    // Builds real QMouseEvents at (10, 10) in Picture1 with the left button and delivers them
    // synchronously.
    auto send = [&](QEvent::Type type) {
        QMouseEvent event(type, QPointF(10, 10), window.Picture1.mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window.Picture1, &event);
    };
    EXPECT_EXIT(
        {
            send(QEvent::MouseButtonPress);
            send(QEvent::MouseButtonRelease);
            std::fprintf(stderr, "mode %d\n", window.nm.toInt32());
            send(QEvent::MouseButtonDblClick);
            std::_Exit(3);
        },
        testing::ExitedWithCode(0), "mode 1");
}
