#include <QApplication>

#include <gtest/gtest.h>

// Widget tests need a QApplication, but listing the tests must not: the build
// lists them (gtest_discover_tests) without the tests' environment, where no
// platform plugin may be able to start.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
