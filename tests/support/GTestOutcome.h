#pragma once

#include "Outcome.h"

#include <gtest/gtest.h>

namespace tv::xtest {

// ASSERT_TRUE(succeeded(input.click())) prints why the step failed.
inline testing::AssertionResult succeeded(const Outcome& outcome)
{
    if (outcome.ok())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << outcome.why();
}

} // namespace tv::xtest
