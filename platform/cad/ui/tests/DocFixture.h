#pragma once
// One detached document (no window) for painting and printing tests.

#include <gtest/gtest.h>

#include "platform/cad/Engine.h"
#include "platform/cad/vl.h"
#include "tests/support/TestApp.h"

namespace cad::ui::test {

class DocFixture : public ::testing::Test {
protected:
    void SetUp() override {
        tavix::test::app();
        Engine::instance().reset();
        vlFileNew(nullptr, QString());
    }
    void TearDown() override { Engine::instance().reset(); }
    Document& doc() { return *Engine::instance().active(); }
};

}  // namespace cad::ui::test
