#pragma once
// One detached document (no window) for painting and printing tests.

#include "platform/cad/Engine.h"
#include "platform/cad/ui/Renderer.h"
#include "platform/cad/vl.h"
#include "tests/support/TestApp.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace cad::ui::test {

class DocFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        tavix::test::app();
        Engine::instance().reset();
        vlFileNew(nullptr, QString());
    }
    void TearDown() override { Engine::instance().reset(); }
    Document& doc() { return *Engine::instance().active(); }

    // The active page painted into an image of the given size, scale px per
    // mm and the drawing's centre point in the middle.
    QImage paint(QSize size, double scale, Vec2 centre, const SpatialIndex* index = nullptr,
                 const RenderOptions& opt = {})
    {
        QImage img(size, QImage::Format_ARGB32);
        ViewTransform v;
        v.size = img.size();
        v.scale = scale;
        v.centre = centre;
        QPainter p(&img);
        Renderer(doc()).paint(p, v, opt, index);
        p.end();
        return img;
    }
};

}  // namespace cad::ui::test
