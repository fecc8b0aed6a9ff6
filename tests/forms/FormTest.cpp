#include "Form.h"
#include "Timer.h"

#include <QApplication>
#include <QScreen>
#include <QSize>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace forms {
namespace {

    using namespace std::chrono_literals;

    // The first show puts the window up before its controls, which follow at
    // once: every control that was not hidden shows, one hidden on purpose
    // stays hidden, and the control given the focus beforehand has it.
    TEST(FormTest, FirstShowShowsTheControlsAndKeepsTheFocus)
    {
        Form form(FormSettings { .caption = "Form", .clientSizePx = QSize(51, 37) });
        auto* focused = new QWidget(&form);
        focused->setFocusPolicy(Qt::StrongFocus);
        focused->setFocus();
        auto* other = new QWidget(&form);
        auto* hidden = new QWidget(&form);
        hidden->hide();

        form.showFirst();

        EXPECT_TRUE(focused->isVisible());
        EXPECT_TRUE(other->isVisible());
        EXPECT_TRUE(hidden->isHidden());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        EXPECT_EQ(QApplication::focusWidget(), focused);
    }


    // A window's timers, on the window itself and on a control inside it,
    // tick no faster than the screen the window is shown on refreshes.
    TEST(FormTest, TheWindowsTimersTickNoFasterThanItsScreenRefreshes)
    {
        Form form({ .caption = "floor", .clientSizePx = QSize(40, 30) });
        auto* control = new QWidget(&form);
        auto* onForm = new Timer(&form);
        auto* onControl = new Timer(control);
        onForm->setIntervalMs(1);
        onControl->setIntervalMs(500);

        form.showFirst();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

        ASSERT_NE(form.screen(), nullptr);
        const double hz = form.screen()->refreshRate() > 0.0 ? form.screen()->refreshRate() : 60.0;
        const std::chrono::nanoseconds refresh { std::llround(1e9 / hz) };
        EXPECT_EQ(onForm->minimumPeriod(), refresh);
        EXPECT_EQ(onControl->minimumPeriod(), refresh);
        EXPECT_EQ(onForm->period(), refresh) << "1 ms gives one tick per refresh";
        EXPECT_EQ(onControl->period(), 500ms) << "a longer interval keeps its own";
        onForm->setIntervalMs(0);
        onControl->setIntervalMs(0);
    }

} // namespace
} // namespace forms
