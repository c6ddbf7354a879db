// File > "Importa un modello DXF...": what the editor holds after a file is
// imported (layers, line styles, blocks, bulges, paper space, units), what a
// refused file leaves (everything as it was), the save question, the state
// of the editor afterwards, and a round trip through the save.

#include "models/core/ImportaDxf.h"

#include "core/Messages.h"
#include "core/VarGlob.h"
#include "drawing/EntityHelpers.h"
#include "models/core/Figure.h"
#include "models/core/Profilo.h"
#include "models/core/tests/DxfProva.h"
#include "models/core/tests/FigureProva.h"
#include "models/core/tests/ModelFixture.h"
#include "panel/templates/MaschereDisegno.h"
#include "platform/cad/Document.h"
#include "platform/cad/Engine.h"
#include "platform/cad/EngineTexts.h"

#include <QFile>

#include <cmath>

#include <gtest/gtest.h>

using namespace tavix;
using namespace tavix::modelli;
using test::ModelTest;
using namespace tavix::test::dxfprova;

namespace {

// The values are copied out of the drawing, so a list taken before the entities are erased can
// still be compared later.
struct Ent {
    int kind;
    QString layer;
    int stile;
};

std::vector<Ent> entita(int pagina)
{
    // The page stays active after the call. Tests that go on to use EntitaPagina, lineaTra or
    // centrataIn rely on this, as those look at the active page.
    vlPageActive(0, pagina);
    std::vector<Ent> out;
    for (int e : Grafica::EntitaPagina())
        out.push_back({Grafica::TipoEnt(e), Grafica::LayerOfEnt(e), vlPropGetInt(cad::prop::EntLineStyle, e)});
    return out;
}

QString nomeStile(int indice)
{
    QString s;
    vlPropGet(cad::prop::LineStyleName, indice, s);
    return s;
}

// The line of page 1 with these ends (either way round), or -1.
int lineaTra(double x1, double y1, double x2, double y2)
{
    for (int e : Grafica::EntitaPagina()) {
        if (Grafica::TipoEnt(e) != Grafica::tipo::Linea)
            continue;
        const double a[4] = {vlPropGetDbl(cad::prop::LineX1, e), vlPropGetDbl(cad::prop::LineY1, e),
                             vlPropGetDbl(cad::prop::LineX2, e), vlPropGetDbl(cad::prop::LineY2, e)};
        // The tolerance takes up the rounding that a turn by 90 degrees can leave in the
        // coordinates.
        auto vicino = [](double p, double q) { return std::abs(p - q) < 1e-9; };
        if ((vicino(a[0], x1) && vicino(a[1], y1) && vicino(a[2], x2) && vicino(a[3], y2))
            || (vicino(a[0], x2) && vicino(a[1], y2) && vicino(a[2], x1) && vicino(a[3], y1)))
            return e;
    }
    return -1;
}

// The entity of page 1 whose box has this centre, or -1.
int centrataIn(double x, double y, int kind = 0)
{
    // With kind 0 any entity will do. The box is used because it works the same for a circle and
    // for the polyline that a stretched circle becomes.
    for (int e : Grafica::EntitaPagina()) {
        if (kind && Grafica::TipoEnt(e) != kind)
            continue;
        const double cx = (vlPropGetDbl(cad::prop::EntBoxMinX, e) + vlPropGetDbl(cad::prop::EntBoxMaxX, e)) / 2;
        const double cy = (vlPropGetDbl(cad::prop::EntBoxMinY, e) + vlPropGetDbl(cad::prop::EntBoxMaxY, e)) / 2;
        if (std::abs(cx - x) < 1e-6 && std::abs(cy - y) < 1e-6)
            return e;
    }
    return -1;
}

// Adds to the model fixture what an import needs: the line styles in the main database, a project
// folder, and a file dialog that notes each request and answers with scelta. An empty scelta acts
// as a cancelled dialog.
class DxfTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // A fatal failure in the base set-up only leaves that function. Going on from here would
        // use a main database that may not have been created.
        if (HasFatalFailure())
            return;
        test::TabellaStili(dbp());
        Glob().PathProgetti = dir.path();
        ui::SetOpenFilePresenter([this](const ui::OpenFileRequest& r) {
            richieste << r;
            return scelta;
        });
    }
    void TearDown() override
    {
        // The presenter captures this fixture, so it is taken away before the fixture goes.
        ui::SetOpenFilePresenter({});
        ModelTest::TearDown();
    }
    // Writes the file, makes it the next answer of the file dialog and runs the menu command. The
    // file is written even if the command stops before asking for one, so richieste, not the file,
    // shows how far it came.
    void importa(const QByteArray& contenuto, const QString& nome = QStringLiteral("prova.dxf"))
    {
        scelta = path(nome);
        scrivi(scelta, contenuto);
        mnuFiImport_Click(modello, &finestra, nullptr, [this] { ++stiliQuote; });
    }
    // Looks up the style by name, ignoring case, and gives its index in the drawing. The result
    // for a missing name is -2, so that it equals neither style 0 nor the -1 of vlStLineIndex.
    int stileDb(const char* nome) const
    {
        for (int i = 1; i <= modello.StiliLinee.size(); ++i)
            if (modello.StiliLinee[i].NomeStile.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
                return modello.StiliLinee[i].IndStile;
        return -2;
    }
    static int paginaAttiva() { return cad::Engine::instance().active()->activePage(); }
    // The stored model id as a template block: its box, as the placement uses it.
    static Maschera comeMaschera(int id)
    {
        // Builds the block in a panel document of its own, from the stored model and not from the
        // editor's drawing. The checks are EXPECT because ASSERT cannot be used in a function that
        // returns a value; on failure an empty Maschera is returned and the caller's comparisons
        // still run.
        Grafica::DocumentoPannello d;
        int indice = -1;
        panel::CreaBlocco(d, panel::NomeMaschera(id), id, indice);
        EXPECT_GE(indice, 0);
        EXPECT_EQ(d.Maschere.size(), 1);
        return d.Maschere.size() == 1 ? d.Maschere[1] : Maschera{};
    }

    QString scelta;
    QList<ui::OpenFileRequest> richieste;
    int stiliQuote = 0;
};

}  // namespace

TEST_F(DxfTest, EveryEntityEndsOnAVisibleUnlockedLayerZero)
{
    // The file has layer "0" both off (colour -7) and locked (flag 4). As all entities end up on
    // that layer, taking over its state would leave the outline hidden and fixed.
    const QByteArray layers = tabella("LAYER", layer("0", -7, 4) + layer("A", 1) + layer("B", 3));
    importa(dxf(layers, {}, linea("A", 0, 0, 10, 0) + linea("B", 0, 0, 0, 10) + linea("0", 1, 1, 2, 2)));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    ASSERT_EQ(richieste.size(), 1);
    EXPECT_EQ(richieste[0].title, Mess(71));
    EXPECT_EQ(richieste[0].folder, Glob().PathProgetti);
    EXPECT_EQ(richieste[0].defaultSuffix, QStringLiteral("dxf"));
    const auto e = entita(1);
    ASSERT_EQ(e.size(), 3u);
    for (const Ent& x : e)
        EXPECT_EQ(x.layer, QStringLiteral("0"));
    const int zero = vlLayerIndex(QStringLiteral("0"), 0);
    EXPECT_NE(vlPropGetInt(cad::prop::LayerVisible, zero), 0);
    EXPECT_EQ(vlPropGetInt(cad::prop::LayerLocked, zero), 0);
    // The editor's own layer must still be there after the import, although the file does not have
    // it.
    EXPECT_GE(vlLayerIndex(QStringLiteral("ModelliGenerati"), 0), 0);
    // The drawing goes to the outline page; the figures page stays empty.
    EXPECT_TRUE(entita(0).empty());
    EXPECT_EQ(stiliQuote, 1);
}

TEST_F(DxfTest, LineTypesBecomeTheDatabaseStylesOrStyleZero)
{
    // Both line types are defined in the file, but what counts is whether the style list knows the
    // name. The third line names no type of its own and must get DASHED from layer "D", which has
    // to be worked out before the line moves to layer "0".
    const QByteArray tabelle = tabella("LTYPE", tipoLinea("DASHED") + tipoLinea("HIDDEN"))
                               + tabella("LAYER", layer("0", 7) + layer("D", 7, 0, "DASHED"));
    importa(dxf(tabelle, {},
                linea("0", 0, 0, 1, 0, "DASHED") + linea("0", 0, 1, 1, 1, "HIDDEN") + linea("D", 0, 2, 1, 2, "BYLAYER")
                    + linea("0", 0, 3, 1, 3, "CONTINUOUS")));
    const auto e = entita(1);
    ASSERT_EQ(e.size(), 4u);
    // Without this check a missing style would give -2 and make the comparisons below hard to
    // read, and an index of 0 would let them pass on the fallback style.
    ASSERT_GT(stileDb("DASHED"), 0);
    EXPECT_EQ(e[0].stile, stileDb("DASHED"));
    EXPECT_EQ(e[1].stile, 0);
    // An unknown line type is not added to the drawing either; its line just falls back to style
    // 0.
    EXPECT_EQ(vlStLineIndex(QStringLiteral("HIDDEN"), 0), -1);
    EXPECT_EQ(e[2].stile, stileDb("DASHED"));
    EXPECT_EQ(e[3].stile, 0);
    EXPECT_EQ(nomeStile(0), Mess(264));
}

TEST_F(DxfTest, NestedAndScaledInsertsAreExplodedToTheirPlaces)
{
    importa(dxfAnnidato());
    vlPageActive(0, 1);
    // No insert may be left, not even the one of "B2" inside "B1".
    for (const Ent& x : entita(1))
        EXPECT_NE(x.kind, Grafica::tipo::Blocco);
    // "B1" at (100, 0) turned 90 degrees.
    EXPECT_GE(lineaTra(100, 0, 100, 10), 0);
    EXPECT_GE(lineaTra(100, 0, 95, 0), 0);
    EXPECT_GE(centrataIn(100, 20), 0);
    // "B1" at (0, 100) scaled 2 x 1: the circle is no longer round.
    EXPECT_GE(lineaTra(0, 100, 20, 100), 0);
    EXPECT_GE(lineaTra(0, 100, 0, 105), 0);
    // The centre is at 2 * 20 = 40 across and 100 up. The radius of 2 becomes 4 across and stays 2
    // up, so the box is 8 wide and 4 high.
    const int ellisse = centrataIn(40, 100);
    ASSERT_GE(ellisse, 0);
    EXPECT_NEAR(vlPropGetDbl(cad::prop::EntBoxMaxX, ellisse) - vlPropGetDbl(cad::prop::EntBoxMinX, ellisse), 8, 1e-6);
    EXPECT_NEAR(vlPropGetDbl(cad::prop::EntBoxMaxY, ellisse) - vlPropGetDbl(cad::prop::EntBoxMinY, ellisse), 4, 1e-6);
    // Only the inserts are exploded; the block definitions stay in the drawing.
    EXPECT_GE(vlBlockIndex(QStringLiteral("B1"), 0), 0);
    EXPECT_GE(vlBlockIndex(QStringLiteral("B2"), 0), 0);
}

TEST_F(DxfTest, ABulgedOutlineBecomesLinesAndAnArc)
{
    // A bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle. It belongs to
    // the vertex written before it, here (0, 0), and spans the side to (10, 0): centre (5, 0),
    // radius 5. Flag 70 closes the outline, which gives the fourth side and so three lines and one
    // arc.
    const QByteArray poly = coppie({{0, "LWPOLYLINE"},
                                    {8, "0"},
                                    {90, "4"},
                                    {70, "1"},
                                    {10, "0"},
                                    {20, "0"},
                                    {42, "1"},
                                    {10, "10"},
                                    {20, "0"},
                                    {10, "10"},
                                    {20, "10"},
                                    {10, "0"},
                                    {20, "10"}});
    importa(dxf({}, {}, poly));
    const auto e = entita(1);
    int linee = 0, archi = 0;
    for (const Ent& x : e) {
        linee += x.kind == Grafica::tipo::Linea;
        archi += x.kind == Grafica::tipo::Arco;
    }
    EXPECT_EQ(linee, 3);
    ASSERT_EQ(archi, 1);
    // This loop reads the page that entita(1) left active.
    for (int x : Grafica::EntitaPagina()) {
        if (Grafica::TipoEnt(x) != Grafica::tipo::Arco)
            continue;
        EXPECT_NEAR(vlPropGetDbl(cad::prop::ArcX, x), 5, 1e-9);
        EXPECT_NEAR(vlPropGetDbl(cad::prop::ArcY, x), 0, 1e-9);
        EXPECT_NEAR(vlPropGetDbl(cad::prop::ArcRadius, x), 5, 1e-9);
    }
}

TEST_F(DxfTest, AClosedSplineOnClampedKnotsIsAClosedOutline)
{
    // A cut-out drawn as a closed spline the way some writers keep one
    // (clamped knots, control points not taken round): one closed polyline,
    // the loop the model's outline is made of.
    QFile f(QStringLiteral(TAVIX_SOURCE_DIR "/platform/cad/tests/data/closed_spline.dxf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    importa(f.readAll());
    const auto e = entita(1);
    // These are ASSERTs because e[0] and front() below need at least one entity.
    ASSERT_EQ(e.size(), 1u);
    ASSERT_EQ(e[0].kind, Grafica::tipo::Polilinea);
    const int poli = Grafica::EntitaPagina().front();
    EXPECT_NE(vlPropGetInt(cad::prop::PolyClosed, poli), 0);
    // The count shows that the curve was followed with many short sides and not just joined
    // through a few points.
    EXPECT_GT(vlPropGetInt(cad::prop::PolyVertexCount, poli), 16);
}

TEST_F(DxfTest, PaperSpaceEmptyFilesAndOtherUnits)
{
    // The cases run one after another in the same editor without emptying it, so the counts also
    // show that each import replaces the one before: the file without entities must bring the page
    // from 1 back to 0.
    const struct {
        const char* caso;
        QByteArray file;
        size_t entita;
        int avviso;  // the engine text of the notice shown, 0 for none
    } casi[] = {
        {"paper space", dxf({}, {}, linea("0", 0, 0, 1, 0) + linea("0", 5, 5, 6, 6, nullptr, true)), 1,
         cad::text::DxfSkipped},
        {"no entities", dxf({}, {}, {}), 0, 0},
        {"inches", dxf({}, {}, linea("0", 0, 0, 2, 0), 1), 1, cad::text::DxfUnitsConverted},
    };
    for (const auto& c : casi) {
        boxes.clear();
        modello.Modificato = false;
        importa(c.file);
        if (c.avviso) {
            ASSERT_EQ(boxes.size(), 1) << c.caso;
            // Engine texts carry a larger number than the message table uses; the remainder by
            // 10000 is the message to look for.
            EXPECT_TRUE(boxes[0].contains(Mess(c.avviso % 10000))) << boxes[0].toStdString();
        } else {
            EXPECT_TRUE(boxes.isEmpty()) << c.caso << ' ' << boxes.join(u'|').toStdString();
        }
        vlPageActive(0, 1);
        EXPECT_EQ(entita(1).size(), c.entita) << c.caso;
        // Importing an empty drawing is a change too, since it replaces what was there.
        EXPECT_TRUE(modello.Modificato) << c.caso;
        EXPECT_EQ(modello.DescrCorrente, scelta) << c.caso;
    }
    vlPageActive(0, 1);
    // An inch drawing comes in at its real size: the load converts it to millimetres.
    EXPECT_GE(lineaTra(0, 0, 2 * 25.4, 0), 0);
}

TEST_F(DxfTest, ARefusedFileLeavesTheEditorAsItWas)
{
    const QByteArray intero = dxf({}, {}, linea("0", 0, 0, 1, 0) + linea("0", 0, 1, 1, 1));
    // Half of the file ends long before its EOF group, so the reader meets a drawing that starts
    // well and breaks off.
    scrivi(path("troncato.dxf"), intero.left(intero.size() / 2));
    scrivi(path("testo.dxf"), "Non sono un disegno.\n");
    const struct {
        QString file;
        int motivo;
    } casi[] = {{path("troncato.dxf"), 9907}, {path("testo.dxf"), 9907}, {path("manca.dxf"), 9901}};
    // The figure has to be drawn on the figures page, so that page is made active first.
    vlPageActive(0, 0);
    modello.Primitive.push_back(test::cerchio(0, 0, 20));
    // Records count from 1, so the size is the index of the one just added.
    DisegnaPrimitiva(modello, modello.Primitive.size());
    modello.IDCorrente = 100007;
    modello.MarcaCorrente = QStringLiteral("ACME");
    modello.DescrCorrente = QStringLiteral("Prima");
    finestra.titolo = QStringLiteral("Modello:Prima");
    const size_t pag0 = entita(0).size(), pag1 = entita(1).size();
    for (const auto& c : casi) {
        boxes.clear();
        // The path is set by hand because importa would write the file, and the missing one would
        // then exist.
        scelta = c.file;
        modello.Modificato = false;
        mnuFiImport_Click(modello, &finestra, nullptr, {});
        ASSERT_EQ(boxes.size(), 1) << c.file.toStdString();
        // The box gives the general message, the path and the reason, each on its own line. Bad
        // content has the same reason whether the file is cut short or is no DXF at all; a missing
        // file has another.
        EXPECT_TRUE(boxes[0].startsWith(Mess(20201) + u'\n' + c.file + u'\n' + Mess(c.motivo)))
            << boxes[0].toStdString();
        EXPECT_EQ(modello.Primitive.size(), 1);
        EXPECT_EQ(entita(0).size(), pag0);
        EXPECT_EQ(entita(1).size(), pag1);
        EXPECT_EQ(finestra.titolo, QStringLiteral("Modello:Prima"));
        EXPECT_EQ(modello.DescrCorrente, QStringLiteral("Prima"));
        EXPECT_EQ(modello.IDCorrente, 100007);
        EXPECT_EQ(modello.MarcaCorrente, QStringLiteral("ACME"));
        EXPECT_FALSE(modello.Modificato);
        EXPECT_FALSE(modello.SospendiModifiche);
    }
}

TEST_F(DxfTest, TheSaveQuestionComesFirst)
{
    const QByteArray file = dxf({}, {}, linea("0", 0, 0, 1, 0));
    // Puts the editor back to one changed figure and empties the records of boxes and file
    // requests, so that the four answers are each tested from the same start.
    auto cambiato = [&] {
        modello.Primitive.clear();
        vlPageActive(0, 0);
        for (int e : Grafica::EntitaPagina())
            vlErase(e);
        modello.Primitive.push_back(test::cerchio(0, 0, 20));
        DisegnaPrimitiva(modello, modello.Primitive.size());
        modello.Modificato = true;
        richieste.clear();
        boxes.clear();
    };
    // Cancel: nothing changes, no file is asked for.
    cambiato();
    risposteBox = {QMessageBox::Cancel};
    importa(file);
    // The question is the only box, and the empty list of requests shows that it came before the
    // file dialog.
    EXPECT_EQ(boxes, QStringList{Mess(49)});
    EXPECT_TRUE(richieste.isEmpty());
    EXPECT_TRUE(modello.Modificato);
    EXPECT_EQ(modello.Primitive.size(), 1);
    // No, then the file dialog cancelled: the drawing stays, unchanged-marked.
    cambiato();
    risposteBox = {QMessageBox::No};
    // With no path the file dialog counts as cancelled. The command is called directly because
    // importa would set a path.
    scelta.clear();
    mnuFiImport_Click(modello, &finestra, nullptr, {});
    EXPECT_EQ(richieste.size(), 1);
    // Answering No gives up the changes at once, so the mark is cleared even though no file was
    // chosen afterwards.
    EXPECT_FALSE(modello.Modificato);
    EXPECT_EQ(modello.Primitive.size(), 1);
    // Yes, then the description dialog cancelled: no import.
    cambiato();
    // No description is queued, so its dialog is cancelled and the save fails. A save that did not
    // happen must stop the import, or the old drawing would be lost.
    risposteBox = {QMessageBox::Yes};
    importa(file);
    EXPECT_TRUE(richieste.isEmpty());
    EXPECT_TRUE(modello.Modificato);
    EXPECT_EQ(modello.Primitive.size(), 1);
    // Personal models have IDs from 100000 up, so the shipped ones do not count here.
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM Modelli_eng WHERE ID >= 100000")), 0);
    // Yes, then saved: the old model is stored, then the file imported.
    cambiato();
    risposteBox = {QMessageBox::Yes};
    descrizioni.push_back({QStringLiteral("Vecchio"), QStringLiteral("ACME"), 0, 0});
    importa(file);
    // The old model holds a figure and is stored with tipo 1; the round trip below finds tipo 0
    // for an imported outline.
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM Modelli_eng WHERE Descrizione = 'Vecchio' AND tipo = 1")), 1);
    EXPECT_EQ(richieste.size(), 1);
    // The figures of the old model go with it: an import leaves only the outline.
    EXPECT_EQ(modello.Primitive.size(), 0);
    EXPECT_TRUE(modello.Modificato);
}

TEST_F(DxfTest, StateAfterAnImportFromEitherPageAndOverAStoredModel)
{
    // The copy command ends up enabled when the import started from the figures page and disabled
    // when it started from the outline page. Delete is enabled only in the case with a personal
    // ID, 100003.
    const struct {
        const char* caso;
        bool suProfilo;
        int id;
        int copia, cancella;
    } casi[] = {
        {"outline page", true, 0, 0, 0},
        {"figures page", false, 0, 1, 0},
        {"stored personal model, figures page", false, 100003, 1, 1},
    };
    for (const auto& c : casi) {
        modello.Modificato = false;
        // -1 is neither on nor off, so a case in which the import never sets the commands cannot
        // pass on the values of the case before.
        finestra.copia = finestra.cancella = -1;
        modello.IDCorrente = c.id;
        modello.MarcaCorrente = QStringLiteral("ACME");
        modello.modelloMostrato = c.id != 0;
        vlPageActive(0, c.suProfilo ? 1 : 0);
        importa(dxf({}, {}, linea("0", 0, 0, 1, 0)), QStringLiteral("disegno.dxf"));
        EXPECT_EQ(modello.IDCorrente, c.id) << c.caso;
        EXPECT_EQ(modello.MarcaCorrente, QStringLiteral("ACME")) << c.caso;
        EXPECT_EQ(finestra.copia, c.copia) << c.caso;
        EXPECT_EQ(finestra.cancella, c.cancella) << c.caso;
        EXPECT_FALSE(modello.modelloMostrato) << c.caso;  // Delete removes nothing
        EXPECT_TRUE(modello.Modificato) << c.caso;
        EXPECT_EQ(finestra.titolo, Mess(46) + u':' + path(QStringLiteral("disegno.dxf"))) << c.caso;
        EXPECT_EQ(modello.DescrCorrente, path(QStringLiteral("disegno.dxf"))) << c.caso;
        // The outline page is shown afterwards, whichever page the import started from.
        EXPECT_EQ(paginaAttiva(), 1) << c.caso;
        EXPECT_EQ(Grafica::LayerOfEnt(Grafica::EntitaPagina().front()), QStringLiteral("0"));
        // The undo list is empty, so undo cannot step back into the drawing that was replaced.
        EXPECT_FALSE(cad::Engine::instance().active()->canUndo()) << c.caso;
    }
}

TEST_F(DxfTest, RoundTripThroughTheSaveAndIntoAPanel)
{
    importa(dxfAnnidato());
    descrizioni.push_back({QStringLiteral("Prova"), QStringLiteral("ACME"), 0, 0});
    ASSERT_TRUE(SalvaModello(modello, &finestra));
    const int id = modello.IDCorrente;
    // With no personal model stored yet, the first one gets the lowest personal ID.
    EXPECT_EQ(id, 100000);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM Modelli_eng WHERE ID = 100000 AND tipo = 0")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM GraficaModelli WHERE IDmodello = 100000 AND Lay <> '0'")), 0);
    // Kind 22 holds the lines: two from each of the two inserts of "B1", plus the dashed one.
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM GraficaModelli WHERE IDmodello = 100000 AND TipoEnt = 22")),
              5);
    // The round circle stays a circle; the one scaled 2 x 1 is a polyline (one row per vertex).
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM GraficaModelli WHERE IDmodello = 100000 AND TipoEnt = 24")),
              1);
    EXPECT_GT(conta(QStringLiteral("SELECT count(*) FROM GraficaModelli WHERE IDmodello = 100000 AND TipoEnt = 23")),
              0);
    // Just the one dashed line is stored with this style.
    EXPECT_EQ(
        conta(QStringLiteral("SELECT count(*) FROM GraficaModelli WHERE IDmodello = 100000 AND idStileLinea = 2")), 1);
    vlPageActive(0, 1);
    // Kept before the page is emptied, to compare with what comes back from the database.
    const auto prima = entita(1);

    // Open it again after emptying the editor.
    for (int p : {0, 1}) {
        vlPageActive(0, p);
        for (int e : Grafica::EntitaPagina())
            vlErase(e);
    }
    scelte.push_back(id);
    mnuFileOpen_Click(modello, &finestra);
    vlPageActive(0, 1);
    const auto dopo = entita(1);
    ASSERT_EQ(dopo.size(), prima.size());
    // Entities are compared by position, so the order in which they were stored must come back
    // too.
    for (size_t i = 0; i < dopo.size(); ++i) {
        EXPECT_EQ(dopo[i].kind, prima[i].kind) << i;
        EXPECT_EQ(dopo[i].layer, QStringLiteral("0")) << i;
    }

    // As a template its box is the drawing's box.
    double x1 = 1e9, y1 = 1e9, x2 = -1e9, y2 = -1e9;
    for (int e : Grafica::EntitaPagina()) {
        x1 = std::min(x1, vlPropGetDbl(cad::prop::EntBoxMinX, e));
        y1 = std::min(y1, vlPropGetDbl(cad::prop::EntBoxMinY, e));
        x2 = std::max(x2, vlPropGetDbl(cad::prop::EntBoxMaxX, e));
        y2 = std::max(y2, vlPropGetDbl(cad::prop::EntBoxMaxY, e));
    }
    const Maschera m = comeMaschera(id);
    EXPECT_NEAR(m.Xmin, x1, 1e-6);
    EXPECT_NEAR(m.Ymin, y1, 1e-6);
    EXPECT_NEAR(m.Xmax, x2, 1e-6);
    EXPECT_NEAR(m.Ymax, y2, 1e-6);
}

TEST_F(DxfTest, AModelFromAFileWithHugeCoordinatesIsPlacedWithAFiniteBox)
{
    // Beside a 40 x 20 outline, entities of the file reach 1e308 (a line, a
    // circle and a block inserted at 1e300 times its size): they are left
    // out of the model, the import says so, and the template's box is the
    // outline's.
    const QByteArray file =
        dxf({}, blocco("B", linea("0", 0, 0, 1, 1)),
            linea("0", 0, 0, 40, 0) + linea("0", 40, 0, 40, 20) + linea("0", 40, 20, 0, 20) + linea("0", 0, 20, 0, 0)
                + linea("0", 0, 0, 1e308, 0) + cerchio(1e308, 0, 1e308) + inserto("B", 0, 0, 1e300, 1e300));
    // The line and the block reach 1e308 and 1e300, which are still finite. The circle's right
    // side, 1e308 + 1e308, is beyond the largest double and would make the box infinite.
    importa(file);
    // The three entities left out are reported in one box, not one each.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(Mess(cad::text::DxfSkipped % 10000) + u'\n')) << boxes[0].toStdString();
    descrizioni.push_back({QStringLiteral("Enorme"), QStringLiteral("ACME"), 0, 0});
    ASSERT_TRUE(SalvaModello(modello, &finestra));
    const int id = modello.IDCorrente;
    const Maschera m = comeMaschera(id);
    // These are compared exactly: whole numbers such as 40 and 20 pass through the file and the
    // database without rounding.
    EXPECT_EQ(m.Xmin, 0);
    EXPECT_EQ(m.Ymin, 0);
    EXPECT_EQ(m.Xmax, 40);
    EXPECT_EQ(m.Ymax, 20);
}
