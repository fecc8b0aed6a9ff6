/*
 * Prepares each DisplayTest: skips when the parameter's display is not set, otherwise opens the
 * connection, builds the probe and input on it, and parks the pointer in the bottom-right corner.
 */
#include "DisplayTest.h"

#include "GTestOutcome.h"

namespace tv::xtest {

void DisplayTest::SetUp()
{
    const auto display = testDisplay(GetParam());
    if (!display)
        GTEST_SKIP() << displayVariable(GetParam()) << " is not set (test.sh sets it)";
    auto opened = XConnection::open(*display);
    ASSERT_TRUE(opened.connection) << opened.error;
    m_connection = std::move(opened.connection);
    m_probe = std::make_unique<WindowProbe>(*m_connection);
    m_input = std::make_unique<XdoInput>(*m_connection);
    const Size screen = m_connection->screenSize();
    // The last pixel is width - 1 by height - 1; the width and height themselves would lie off the
    // screen.
    ASSERT_TRUE(succeeded(m_input->moveTo({screen.width - 1, screen.height - 1})));
}

} // namespace tv::xtest
