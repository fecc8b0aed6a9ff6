#include "Form.h"

#include <QApplication>
#include <QSize>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace forms {
namespace {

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

} // namespace
} // namespace forms
