#pragma once
// A fresh engine with one new active document for each test.

#include "platform/cad/vl.h"

#include <gtest/gtest.h>

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cad::Engine::instance().reset();
        doc = vlFileNew(nullptr, QString());
    }
    void TearDown() override { cad::Engine::instance().reset(); }
    cad::Document& D() { return *cad::Engine::instance().active(); }

    // Every handle of the active page, in walk order.
    std::vector<int> walk()
    {
        std::vector<int> out;
        for (int e = vlGetEntity(6, 0, 0); e >= 0; e = vlGetEntity(7, 0, 0))
            out.push_back(e);
        return out;
    }

    int doc = -1;
};
