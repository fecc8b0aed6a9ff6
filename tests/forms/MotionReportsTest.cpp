#include "MotionReports.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace forms {
namespace {

    // A run of reports and moves: 'r' records a report at the stamp, 'm' asks
    // for a move at it and says whether it counts as a movement.
    struct Step {
        char what = 'r';
        std::uint32_t stamp = 0;
        bool movement = false;
    };

    struct Case {
        const char* what;
        std::vector<Step> steps;
    };

    TEST(MotionReportsTest, EachReportMakesOneMoveAMovement)
    {
        const std::vector<Case> cases = {
            { "a move with its report", { { 'r', 10 }, { 'm', 10, true } } },
            { "a move with none, made up before a press", { { 'r', 10 }, { 'm', 10, true }, { 'm', 25, false } } },
            { "the report answers once", { { 'r', 10 }, { 'm', 10, true }, { 'm', 10, false } } },
            { "two reports in the same millisecond", { { 'r', 10 }, { 'r', 10 }, { 'm', 10, true }, { 'm', 10, true }, { 'm', 10, false } } },
            // The toolkit left out the move of the report at 10; it is not
            // kept for a later move that happens to share its stamp.
            { "a report passed over", { { 'r', 10 }, { 'r', 12 }, { 'm', 12, true }, { 'm', 10, false } } },
            { "a move older than every report", { { 'r', 12 }, { 'm', 10, false }, { 'm', 12, true } } },
            { "no report at all", { { 'm', 0, false }, { 'm', 7, false } } },
            // Server time wraps after 2^32 milliseconds.
            { "across the wrap of server time", { { 'r', 0xfffffff0u }, { 'r', 5 }, { 'm', 5, true }, { 'm', 0xfffffff0u, false } } },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            MotionReports reports;
            for (std::size_t i = 0; i < c.steps.size(); ++i) {
                const Step& step = c.steps[i];
                if (step.what == 'r')
                    reports.record(step.stamp);
                else
                    EXPECT_EQ(reports.take(step.stamp), step.movement) << "step " << i;
            }
        }
    }

    TEST(MotionReportsTest, ReportsThatNobodyAsksForDoNotPileUp)
    {
        MotionReports reports;
        for (std::uint32_t stamp = 1; stamp <= 100000; ++stamp)
            reports.record(stamp);
        // Only the latest are kept; the last one still answers.
        EXPECT_FALSE(reports.take(1));
        EXPECT_TRUE(reports.take(100000));
    }

} // namespace
} // namespace forms
