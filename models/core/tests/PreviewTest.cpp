// Pictures of the editor's two pages for review, rendered into the build
// folder's models-previews/, with a check that each holds a drawing.

#include "drawing/EntityHelpers.h"
#include "models/core/Figure.h"
#include "models/core/ImportaDxf.h"
#include "models/core/tests/DxfProva.h"
#include "models/core/tests/FigureProva.h"
#include "models/core/tests/ModelFixture.h"
#include "platform/cad/Engine.h"
#include "platform/cad/ui/Renderer.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace tavix;
using namespace tavix::modelli;
using test::ModelTest;

namespace {

// Renders the active page; answers how many dark pixels it holds.
int renderPng(const QString& name)
{
    const cad::Document* d = cad::Engine::instance().active();
    if (!d) {
        // ADD_FAILURE rather than ASSERT, because a fatal assertion can only return from a void
        // function; the 0 then fails the caller's pixel check as well.
        ADD_FAILURE() << "no document";
        return 0;
    }
    QImage img(800, 800, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so without the white ground the dark count below would
    // mean nothing.
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const auto view = cad::ui::ViewTransform::fit(d->pageExtents(), img.size(), 24);
    cad::ui::RenderOptions opt;
    // Grid lines would land in the picture and could be counted as drawing.
    opt.grid = false;
    cad::ui::Renderer(*d).paint(p, view, opt);
    p.end();
    const QString dir = QStringLiteral(TAVIX_PROGRAM_DIR "/../models-previews");
    QDir().mkpath(dir);
    EXPECT_TRUE(img.save(dir + u'/' + name));
    // qGray runs from 0 (black) to 255 (white); below 160 is dark, so the white ground and the
    // faintest antialiased edges do not count.
    int scuri = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            scuri += qGray(img.pixel(x, y)) < 160;
    return scuri;
}

// Primitive counts from 1, so right after push_back its size is the number of the new figure,
// which is what DisegnaPrimitiva takes.
void disegna(DocumentoModello& modello, std::initializer_list<Primitiva> ps)
{
    vlPageActive(0, 0);
    Grafica::SetLayActiveByName(QStringLiteral("ModelliGenerati"));
    for (const Primitiva& p : ps) {
        modello.Primitive.push_back(p);
        DisegnaPrimitiva(modello, modello.Primitive.size());
    }
}

}  // namespace

TEST_F(ModelTest, PreviewsOfBothPages)
{
    disegna(modello, {test::figura(3, 0, 0, 80, 40, 8), test::cerchio(-40, 20, 30), test::cerchio(40, -20, 30)});
    EXPECT_GT(renderPng(QStringLiteral("rounded-rectangle-two-circles-figures.png")), 100);
    // The regeneration leaves page 1 active, so the next picture shows the outline without a page
    // switch here.
    RigeneraProfilo(modello, &finestra);
    EXPECT_GT(renderPng(QStringLiteral("rounded-rectangle-two-circles-outline.png")), 100);

    modello.Primitive.clear();
    // Page 0 is emptied by hand along with the list, or the old figures would stay under the
    // cross; the outline page needs no such step, since a regeneration replaces its drawing.
    vlPageActive(0, 0);
    for (int e : Grafica::EntitaPagina())
        vlErase(e);
    disegna(modello, {test::figura(2, 0, 0, 60, 10), test::figura(2, 0, 0, 10, 60)});
    RigeneraProfilo(modello, &finestra);
    EXPECT_GT(renderPng(QStringLiteral("cross-of-two-bars-outline.png")), 100);
}

TEST_F(ModelTest, PreviewOfAnImportedDxf)
{
    using namespace test::dxfprova;
    test::TabellaStili(dbp());
    const QString file = dir.filePath(QStringLiteral("annidato.dxf"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dxfAnnidato());
    // Closed before the import, so that the buffered bytes are on disk when the file is read by
    // name.
    f.close();
    ui::SetOpenFilePresenter([&file](const ui::OpenFileRequest&) { return file; });
    mnuFiImport_Click(modello, &finestra, nullptr, {});
    // The presenter holds a reference to the local file name and must not outlive this test.
    ui::SetOpenFilePresenter({});
    vlPageActive(0, 1);
    EXPECT_FALSE(Grafica::EntitaPagina().empty());
    EXPECT_GT(renderPng(QStringLiteral("imported-dxf-outline.png")), 100);
}

TEST_F(ModelTest, PreviewsOfShippedModels)
{
    scelte.push_back(10004);
    mnuFileOpen_Click(modello, &finestra);
    // Opening a model ends on page 1, hence outline first and figures after the switch to page 0.
    EXPECT_GT(renderPng(QStringLiteral("10004-outline.png")), 100);
    vlPageActive(0, 0);
    EXPECT_GT(renderPng(QStringLiteral("10004-figures.png")), 100);

    scelte.push_back(10005);
    mnuFileOpen_Click(modello, &finestra);
    vlPageActive(0, 0);
    // This model has no figures to build an outline from: the regeneration has to keep the stored
    // one, and a blank page would fail the pixel check.
    RigeneraProfilo(modello, &finestra);
    EXPECT_GT(renderPng(QStringLiteral("10005-after-page-round-trip.png")), 100);
}
