/*
 * Tests PictureBox, the control that turns mouse and key events into Click, DblClick, KeyPress and
 * MouseMove callbacks and shows a shared Picture. The fixture puts a box larger than its fixed 400
 * x 720 window into that window. It records each callback as a string in m_events and each move's
 * arguments in m_moves. Events are sent straight to the box with sendEvent, so every callback has
 * run by the time a helper returns. takeEvents hands over and clears the record, so each check
 * sees only what its own steps caused. The last tests count paint events and set pictures whose
 * pixels decode lazily.
 */
#include "Picture.h"
#include "PictureBox.h"
#include "PictureDecoding.h"
#include "RuntimeError.h"
#include "TestPictures.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace forms {
namespace {

    // The arguments of one MouseMove callback, kept for checking.
    struct MouseMove {
        std::int16_t button = 0;
        std::int16_t shift = 0;
        float x = 0.0f;
        float y = 0.0f;
    };

    // Counts the paint events of a widget.
    class PaintCounter : public QObject {
    public:
        int count = 0;

    protected:
        // Returning false lets each paint event go on to the box as usual.
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++count;
            return false;
        }
    };

    // The engine window's layout: a 400 x 720 window and a picture box that
    // reaches past its right and bottom edges, scaled in the window's own units.
    class PictureBoxTest : public testing::Test {
    protected:
        // The scale maps 1017 pixels to 14.955003 units and 769 pixels to 14.925004. For example,
        // x = 400 gives 400 × 14.955003 / 1017 ≈ 5.882007.
        PictureBoxTest()
        {
            m_window.setFixedSize(400, 720);
            PictureBoxSettings settings;
            settings.geometryPx = QRect(0, 0, 1017, 769);
            settings.scaleWidth = 14.955003f;
            settings.scaleHeight = 14.925004f;
            // The box is a child of m_window, which deletes it.
            m_box = new PictureBox(&m_window, settings);
            m_box->onClick = [this] { m_events.push_back("Click"); };
            m_box->onDblClick = [this] { m_events.push_back("DblClick"); };
            // keyAscii is passed by reference, so a handler may change it; see the test that does.
            m_box->onKeyPress = [this](std::int16_t& keyAscii) { m_events.push_back("KeyPress " + std::to_string(keyAscii)); };
            m_box->onMouseMove = [this](std::int16_t button, std::int16_t shift, float x, float y) {
                m_events.push_back("MouseMove");
                m_moves.push_back({ button, shift, x, y });
            };
            // The window is shown so that the box is visible, which clicks and paints depend on.
            m_window.show();
        }

        void mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {})
        {
            // The global position is taken from the box so that both positions in the event agree.
            QMouseEvent event(type, at, m_box->mapToGlobal(at), button, buttons, modifiers);
            QCoreApplication::sendEvent(m_box, &event);
        }

        void press(QPointF at, Qt::MouseButton button = Qt::LeftButton) { mouse(QEvent::MouseButtonPress, at, button, button); }
        // buttons is NoButton because nothing is held after the release.
        void release(QPointF at, Qt::MouseButton button = Qt::LeftButton) { mouse(QEvent::MouseButtonRelease, at, button, Qt::NoButton); }
        // A double-click event stands in for the second press.
        void doubleClick(QPointF at) { mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton); }
        void move(QPointF at, Qt::MouseButtons buttons = Qt::NoButton, Qt::KeyboardModifiers modifiers = {})
        {
            // No button changed on a move; buttons gives the ones held.
            mouse(QEvent::MouseMove, at, Qt::NoButton, buttons, modifiers);
        }

        void key(int key, const QString& text, bool autoRepeat = false)
        {
            // The key code only matters when text is empty; otherwise the text's characters are
            // delivered.
            QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text, autoRepeat);
            QCoreApplication::sendEvent(m_box, &event);
        }

        std::vector<std::string> takeEvents() { return std::exchange(m_events, {}); }

        QWidget m_window;
        PictureBox* m_box = nullptr; // owned by m_window
        std::vector<std::string> m_events;
        std::vector<MouseMove> m_moves;
    };

    using Events = std::vector<std::string>;

    TEST_F(PictureBoxTest, ClickNeedsThePrimaryButtonReleasedOverTheVisibleBox)
    {
        const QPointF inside(120, 300);

        press(inside);
        release(inside);
        EXPECT_EQ(takeEvents(), Events { "Click" }) << "press and release of the left button";

        press(inside, Qt::RightButton);
        release(inside, Qt::RightButton);
        press(inside, Qt::MiddleButton);
        release(inside, Qt::MiddleButton);
        EXPECT_EQ(takeEvents(), Events {}) << "other buttons";

        press(inside);
        // x = 700 lies inside the 1017-pixel box but beyond the window's 400 pixels, over the part
        // of the box that cannot be seen.
        release(QPointF(700, 300));
        EXPECT_EQ(takeEvents(), Events {}) << "released on the part of the box that lies outside the window";

        press(inside);
        release(QPointF(-5, 300));
        EXPECT_EQ(takeEvents(), Events {}) << "released outside the box";

        // The previous release ended the press, so this lone release must not click.
        release(inside);
        EXPECT_EQ(takeEvents(), Events {}) << "a release without a press over the box";
    }

    TEST_F(PictureBoxTest, DoubleClickFollowsTheFirstClickAndItsReleaseIsNoClick)
    {
        const QPointF at(50, 60);
        press(at);
        release(at);
        doubleClick(at);
        // The release that follows the double-click adds no second Click.
        release(at);
        EXPECT_EQ(takeEvents(), (Events { "Click", "DblClick" }));

        // The next ordinary click counts again.
        press(at);
        release(at);
        EXPECT_EQ(takeEvents(), Events { "Click" });
    }

    TEST_F(PictureBoxTest, KeyPressCarriesTheTypedCharactersCodePageCode)
    {
        struct Case {
            const char* what;
            int key = 0;
            QString text;
            Events events;
        };
        // Printable characters give their codes; Escape, Return, Backspace and Tab give control
        // codes even without text. Characters outside the code page and a character in two UTF-16
        // units each give a single 63. Two characters give two events, and keys with no character
        // give none.
        const std::vector<Case> cases = {
            { "full stop", Qt::Key_Period, ".", { "KeyPress 46" } },
            { "comma", Qt::Key_Comma, ",", { "KeyPress 44" } },
            { "slash", Qt::Key_Slash, "/", { "KeyPress 47" } },
            { "letter", Qt::Key_A, "a", { "KeyPress 97" } },
            { "Escape without text", Qt::Key_Escape, "", { "KeyPress 27" } },
            { "Escape with its control character", Qt::Key_Escape, QString(QChar(27)), { "KeyPress 27" } },
            { "Return without text", Qt::Key_Return, "", { "KeyPress 13" } },
            { "Backspace without text", Qt::Key_Backspace, "", { "KeyPress 8" } },
            { "Tab, which must not move the focus", Qt::Key_Tab, "\t", { "KeyPress 9" } },
            { "euro sign", Qt::Key_unknown, QString::fromUtf8("€"), { "KeyPress 128" } },
            { "a character outside the code page", Qt::Key_unknown, QString::fromUtf8("中"), { "KeyPress 63" } },
            { "one character in two UTF-16 units", Qt::Key_unknown, QString::fromUtf8("😀"), { "KeyPress 63" } },
            { "two characters", Qt::Key_unknown, "ab", { "KeyPress 97", "KeyPress 98" } },
            { "arrow", Qt::Key_Left, "", {} },
            { "shift alone", Qt::Key_Shift, "", {} },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            key(c.key, c.text);
            EXPECT_EQ(takeEvents(), c.events);
        }
    }

    TEST_F(PictureBoxTest, EveryAutoRepeatedKeyIsDelivered)
    {
        key(Qt::Key_Period, ".");
        // Auto-repeated presses are not filtered out.
        key(Qt::Key_Period, ".", true);
        key(Qt::Key_Period, ".", true);
        EXPECT_EQ(takeEvents(), (Events { "KeyPress 46", "KeyPress 46", "KeyPress 46" }));
    }

    TEST_F(PictureBoxTest, AHandlerChangingKeyAsciiChangesNothingElse)
    {
        // This handler zeroes keyAscii; the second character of the same event and the later press
        // must still arrive with their own codes.
        m_box->onKeyPress = [this](std::int16_t& keyAscii) {
            m_events.push_back("KeyPress " + std::to_string(keyAscii));
            keyAscii = 0;
        };
        key(Qt::Key_unknown, "ab");
        key(Qt::Key_A, "a");
        EXPECT_EQ(takeEvents(), (Events { "KeyPress 97", "KeyPress 98", "KeyPress 97" }));
    }

    TEST_F(PictureBoxTest, MouseMoveGivesThePositionInTheBoxScale)
    {
        struct Case {
            QPointF pixel;
            float x = 0.0f;
            float y = 0.0f;
        };
        // Each expected value is pixel × scale / size; e.g. -3000 × 14.955003 / 1017 ≈ -44.115053.
        // Points far outside the window are not clamped.
        const std::vector<Case> cases = {
            { { 0, 0 }, 0.0f, 0.0f },
            { { 400, 720 }, 5.882007f, 13.973996f },
            { { 1017, 769 }, 14.955003f, 14.925004f },
            // A drag carried on far outside the window.
            { { -3000, -50 }, -44.115053f, -0.970416f },
            { { 100000, 200000 }, 1470.50177f, 3881.66554f },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::PrintToString(c.pixel.x()) + ", " + testing::PrintToString(c.pixel.y()));
            m_moves.clear();
            // The left button is held, as in a drag.
            move(c.pixel, Qt::LeftButton);
            ASSERT_EQ(m_moves.size(), 1u);
            // The tolerance is relative plus 1e-6, so the zero case does not demand an exact
            // match.
            EXPECT_NEAR(m_moves[0].x, c.x, std::abs(c.x) * 1e-6 + 1e-6);
            EXPECT_NEAR(m_moves[0].y, c.y, std::abs(c.y) * 1e-6 + 1e-6);
        }
    }

    TEST_F(PictureBoxTest, MouseMoveReportsButtonsAndShiftAsMasks)
    {
        struct Case {
            Qt::MouseButtons buttons;
            Qt::KeyboardModifiers modifiers;
            std::int16_t button = 0;
            std::int16_t shift = 0;
        };
        // Buttons map to left 1, right 2, middle 4, and modifiers to Shift 1, Control 2, Alt 4,
        // combined as bit masks; Meta is not reported.
        const std::vector<Case> cases = {
            { Qt::NoButton, Qt::NoModifier, 0, 0 },
            { Qt::LeftButton, Qt::NoModifier, 1, 0 },
            { Qt::RightButton, Qt::NoModifier, 2, 0 },
            { Qt::MiddleButton, Qt::NoModifier, 4, 0 },
            { Qt::LeftButton | Qt::RightButton | Qt::MiddleButton, Qt::NoModifier, 7, 0 },
            { Qt::NoButton, Qt::ShiftModifier, 0, 1 },
            { Qt::NoButton, Qt::ControlModifier, 0, 2 },
            { Qt::NoButton, Qt::AltModifier, 0, 4 },
            { Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, 2, 7 },
            { Qt::NoButton, Qt::MetaModifier, 0, 0 },
        };
        int x = 10;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "buttons " << c.buttons.toInt() << ", modifiers " << c.modifiers.toInt());
            m_moves.clear();
            // x grows with each case, so every move goes to a new point; a move to the same point
            // would be dropped.
            move(QPointF(++x, 20), c.buttons, c.modifiers);
            ASSERT_EQ(m_moves.size(), 1u);
            EXPECT_EQ(m_moves[0].button, c.button);
            EXPECT_EQ(m_moves[0].shift, c.shift);
        }
    }

    TEST_F(PictureBoxTest, AMoveToWhereThePointerAlreadyWasIsDropped)
    {
        const QPointF at(30, 40);
        // The press sets the position the next move is compared with.
        press(at);
        move(at, Qt::LeftButton);
        EXPECT_EQ(takeEvents(), Events {}) << "a move to the press position";

        // The first move to a new point counts; repeating it to the same point does not.
        move(QPointF(31, 40), Qt::LeftButton);
        move(QPointF(31, 40), Qt::LeftButton);
        EXPECT_EQ(takeEvents(), Events { "MouseMove" }) << "one movement, then none";

        // The release also sets the position, so the move after it reports nothing.
        release(QPointF(31, 40));
        move(QPointF(31, 40));
        EXPECT_EQ(takeEvents(), Events { "Click" }) << "a move to the release position";
    }

    TEST_F(PictureBoxTest, TheMoveThatCarriesThePointerInIsAMovement)
    {
        // The pointer enters the box and moves to where it entered.
        const QPointF at(70, 90);
        // Entering does not count as the last position, so the move to the entry point still
        // counts as a movement.
        QEnterEvent enter(at, at, m_box->mapToGlobal(at));
        QCoreApplication::sendEvent(m_box, &enter);
        move(at);
        EXPECT_EQ(takeEvents(), Events { "MouseMove" });
    }

    TEST_F(PictureBoxTest, EachNewPictureIsPaintedAtOnceAndThePictureOnShowCostsNothing)
    {
        PaintCounter paints;
        m_box->installEventFilter(&paints);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        // Waits for the first paint, so that later counts do not mix with the painting caused by
        // the show.
        ASSERT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; })) << "the box was never painted";
        QTest::qWait(50); // lets any paint left from the show come first

        // Equal pixels, but three pictures: each is shown.
        std::vector<PictureRef> pictures;
        // Equal pixels in three distinct objects, so the object, not its content, decides what
        // counts as a new picture.
        for (int i = 0; i < 3; ++i)
            pictures.push_back(std::make_shared<const Picture>(test::solidImage(QSize(7, 5), Qt::red)));

        // Set back to back, as ticks that came late would set them: none is
        // merged into the next, and each is painted before setPicture returns.
        int before = paints.count;
        // No events are processed between the calls, so a rise of exactly 3 means each picture was
        // painted inside setPicture.
        for (const PictureRef& picture : pictures)
            m_box->setPicture(picture);
        EXPECT_EQ(paints.count, before + 3) << "a picture was not painted at once, or merged away";
        EXPECT_EQ(m_box->picture(), pictures.back());

        before = paints.count;
        // Setting the picture already on show must cause no paint, now or within the wait.
        m_box->setPicture(pictures.back());
        QTest::qWait(100); // long enough for a scheduled repaint to have come
        EXPECT_EQ(paints.count, before) << "the picture on show was painted again";
    }

    // A picture whose pixels are still to decode is waited for where it is
    // set; one that does not decode raises its error in the handler that set
    // it, and the box goes on showing what it showed.
    TEST_F(PictureBoxTest, APictureThatDoesNotDecodeIsRefusedWhereItIsSet)
    {
        const std::vector<std::uint8_t> good = test::jpegOf(test::solidImage(QSize(7, 5), Qt::red));
        std::vector<std::uint8_t> cut = test::jpegOf(test::noiseImage(QSize(32, 24), 3));
        // Cuts from size − size/3 up to two bytes before the end, keeping the last two bytes. For
        // example, for 900 bytes it removes bytes 600 through 897.
        cut.erase(cut.end() - static_cast<std::ptrdiff_t>(cut.size() / 3), cut.end() - 2);
        // No threads: each picture decodes where it is first needed.
        auto decoding = std::make_shared<PictureDecoding>(
            std::vector<PictureDecoding::Source> { { good, QSize(7, 5), "Good" }, { cut, QSize(32, 24), "Cut" } }, 0);
        // Each Picture names its size, the shared decoding and its source's position in that list.
        const PictureRef shown = std::make_shared<const Picture>(QSize(7, 5), decoding, 0);
        const PictureRef broken = std::make_shared<const Picture>(QSize(32, 24), decoding, 1);

        m_box->setPicture(shown);
        // The good source decodes when the picture is set.
        EXPECT_TRUE(test::isAbout(m_box->picture()->image(), Qt::red));
        try {
            // Setting must throw before the picture is shown; reaching the next line counts as a
            // failure.
            m_box->setPicture(broken);
            ADD_FAILURE() << "a picture that does not decode was shown";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.number(), 321);
            EXPECT_THAT(error.what(), testing::HasSubstr("Cut: Picture: Invalid picture"));
        }
        // After the refusal the box still holds the previous picture.
        EXPECT_EQ(m_box->picture(), shown);
    }

} // namespace
} // namespace forms
