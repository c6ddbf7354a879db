#include "tests/support/TestApp.h"

#include <QApplication>
#include <QFont>

#include <memory>

#include <gtest/gtest.h>

namespace {
int g_argc = 1;
char g_arg0[] = "tavix-test";
char* g_argv[] = {g_arg0, nullptr};
std::unique_ptr<QApplication> g_app;
}  // namespace

namespace tavix::test {

QApplication& app()
{
    if (!g_app) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        g_app = std::make_unique<QApplication>(g_argc, g_argv);
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    }
    return *g_app;
}

}  // namespace tavix::test

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    // Qt must be torn down before static destructors run, or the sanitizers
    // report use-after-free at exit.
    g_app.reset();
    return rc;
}
