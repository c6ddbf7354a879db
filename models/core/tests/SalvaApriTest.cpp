#include "core/ModelliPersonali.h"
#include "drawing/EntityHelpers.h"
#include "models/core/Figure.h"
#include "models/core/TabelleModelli.h"
#include "models/core/tests/FigureProva.h"
#include "models/core/tests/ModelFixture.h"

#include <gtest/gtest.h>

using namespace tavix;
using namespace tavix::modelli;
using test::ModelTest;

namespace {

Primitiva rettangolo(double x, double y, double b, double h)
{
    return test::figura(2, x, y, b, h);
}

// Figures drawn on page 0 as the editor draws them.
void figure(DocumentoModello& modello, std::initializer_list<Primitiva> ps)
{
    vlPageActive(0, 0);
    for (const Primitiva& p : ps) {
        modello.Primitive.push_back(p);
        DisegnaPrimitiva(modello, modello.Primitive.size());
    }
}

int entitaSuLayer(const QString& layer)
{
    int n = 0;
    for (int e : Grafica::EntitaPagina())
        n += Grafica::LayerOfEnt(e) == layer;
    return n;
}

}  // namespace

TEST_F(ModelTest, SaveFromTheFiguresPageRegeneratesFirstAndStoresANewModel)
{
    figure(modello, {rettangolo(0, 0, 60, 10), rettangolo(0, 0, 10, 60)});
    descrizioni.push_back({QStringLiteral("Croce"), QStringLiteral("ACME"), 0, 0});
    ASSERT_TRUE(SalvaModello(modello, &finestra));
    EXPECT_EQ(finestra.rigenerazioni, 1);
    ASSERT_EQ(descrizioniViste.size(), 1u);
    EXPECT_EQ(descrizioniViste[0].Marca, QString());  // a new model shows no brand
    EXPECT_EQ(modello.IDCorrente, 100000);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM Modelli_eng WHERE ID = 100000")), 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM Modelli WHERE ID = 100000")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM GraficaModelli WHERE IDmodello = 100000")), 12);
    EXPECT_EQ(finestra.titolo, Mess(46) + QStringLiteral(":Croce"));
    EXPECT_FALSE(modello.Modificato);
    EXPECT_TRUE(modello.modelloMostrato);
    // The generation set the commands; the first save leaves Cancella off.
    EXPECT_EQ(finestra.copia, 1);
    EXPECT_EQ(finestra.cancella, 0);

    // Saved again as the same model: the ID stays, the rows follow the figures.
    modello.Primitive.pop_back();
    descrizioni.push_back({QStringLiteral("Croce"), QStringLiteral("ACME"), 0, 100000});
    ASSERT_TRUE(SalvaModello(modello, &finestra));
    EXPECT_EQ(descrizioniViste[1].Marca, QStringLiteral("ACME"));
    EXPECT_EQ(descrizioniViste[1].IDCorrente, 100000);
    EXPECT_EQ(modello.IDCorrente, 100000);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM Modelli_eng WHERE ID = 100000")), 1);
}

// A model not stored yet keeps no description for the dialog: after a copy
// it would be the copied model's, after a DXF import the file's path.
TEST_F(ModelTest, TheDescriptionDialogOpensEmptyForAModelNotStored)
{
    figure(modello, {rettangolo(0, 0, 60, 10)});
    modello.IDCorrente = 0;
    modello.DescrCorrente = QStringLiteral("/home/utente/Progetti/foro.dxf");
    modello.MarcaCorrente = QStringLiteral("ACME");
    descrizioni.push_back({QStringLiteral("Foro"), QStringLiteral("ACME"), 0, 0});
    ASSERT_TRUE(SalvaModello(modello, &finestra));
    ASSERT_EQ(descrizioniViste.size(), 1u);
    EXPECT_EQ(descrizioniViste[0].Descr, QString());
    EXPECT_EQ(descrizioniViste[0].Marca, QString());

    // Once stored, the dialog shows the model's own description and brand.
    descrizioni.push_back({QStringLiteral("Foro"), QStringLiteral("ACME"), 0, 100000});
    ASSERT_TRUE(SalvaModello(modello, &finestra));
    EXPECT_EQ(descrizioniViste[1].Descr, QStringLiteral("Foro"));
    EXPECT_EQ(descrizioniViste[1].Marca, QStringLiteral("ACME"));
}

TEST_F(ModelTest, SaveOnTheOutlinePageStoresItAsItIs)
{
    vlPageActive(0, 1);
    Grafica::SetLayActiveByName(QStringLiteral("0"));
    vlAddText(1, 2, QStringLiteral("nota"));
    descrizioni.push_back({QStringLiteral("Vuoto"), QString(), 0, 0});
    ASSERT_TRUE(SalvaModello(modello, &finestra));
    EXPECT_EQ(finestra.rigenerazioni, 0);
    // No figures: one kind-0 row; an empty brand is stored as the generic one.
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM Modelli_eng WHERE ID = 100000 AND tipo = 0"
                                   " AND Marca = 'Generic'")),
              1);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM GraficaModelli WHERE IDmodello = 100000"
                                   " AND TipoEnt = 28 AND Lay = '0'")),
              1);
}

TEST_F(ModelTest, ACancelledOrFailedSaveChangesNothing)
{
    figure(modello, {rettangolo(0, 0, 10, 10)});
    modello.Modificato = true;
    modello.DescrCorrente = QStringLiteral("prima");
    EXPECT_FALSE(SalvaModello(modello, &finestra));  // the dialog is cancelled
    // The drawing write fails: the rows written before it roll back.
    dbp().execute(QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON GraficaModelli"
                                 " BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    descrizioni.push_back({QStringLiteral("Nuovo"), QStringLiteral("ACME"), 0, 0});
    EXPECT_FALSE(SalvaModello(modello, &finestra));
    EXPECT_FALSE(errori.isEmpty());
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM Modelli_eng WHERE ID >= 100000")), 0);
    EXPECT_EQ(modello.IDCorrente, 0);
    EXPECT_EQ(modello.DescrCorrente, QStringLiteral("prima"));
    EXPECT_TRUE(modello.Modificato);
    EXPECT_FALSE(modello.modelloMostrato);
}

TEST_F(ModelTest, OpenDrawsTheFiguresAndTheStoredDrawing)
{
    scelte.push_back(10004);
    mnuFileOpen_Click(modello, &finestra);
    EXPECT_EQ(modello.IDCorrente, 10004);
    EXPECT_EQ(modello.DescrCorrente, QStringLiteral("D-Sub 9-pin connector"));
    ASSERT_EQ(modello.Primitive.size(), 3);
    EXPECT_NEAR(modello.Primitive[2].Xc, -12.5, 1e-12);
    EXPECT_EQ(vlPageIndex(QString(), 0), 1);
    EXPECT_EQ(finestra.rigenerazioni, 0);
    // The stored D and the two holes, on the generated layer.
    EXPECT_EQ(entitaSuLayer(QStringLiteral("ModelliGenerati")),
              conta(QStringLiteral(
                  "SELECT count(*) FROM GraficaModelli WHERE IDmodello = 10004 AND (TipoEnt <> 23 OR iparam4 = -1)")));
    EXPECT_FALSE(modello.Modificato);
    EXPECT_FALSE(modello.SospendiModifiche);
    EXPECT_TRUE(modello.modelloMostrato);
    EXPECT_EQ(finestra.copia, 1);
    EXPECT_EQ(finestra.cancella, 0);
    vlPageActive(0, 0);
    EXPECT_EQ(static_cast<int>(Grafica::EntitaPagina().size()), 3);
}

TEST_F(ModelTest, AFigurelessModelKeepsItsOutlineThroughPageSwitchesAndASave)
{
    scelte.push_back(10005);
    mnuFileOpen_Click(modello, &finestra);
    const int n = static_cast<int>(Grafica::EntitaPagina().size());
    ASSERT_GT(n, 0);
    EXPECT_EQ(entitaSuLayer(QStringLiteral("ModelliGenerati")), 0);
    RigeneraProfilo(modello, &finestra);
    RigeneraProfilo(modello, &finestra);
    EXPECT_EQ(static_cast<int>(Grafica::EntitaPagina().size()), n);
    descrizioni.push_back({QStringLiteral("Display window 45x45"), QStringLiteral("Generic"), 0, 10005});
    ASSERT_TRUE(SalvaModello(modello, &finestra));
    EXPECT_GT(conta(QStringLiteral("SELECT count(*) FROM GraficaModelli WHERE IDmodello = 10005")), 0);
}

TEST_F(ModelTest, OpenOfAUsersModelEnablesDelete)
{
    figure(modello, {rettangolo(5, 5, 10, 10)});
    descrizioni.push_back({QStringLiteral("Mio"), QStringLiteral("ACME"), 0, 0});
    ASSERT_TRUE(SalvaModello(modello, &finestra));
    scelte.push_back(100000);
    mnuFileOpen_Click(modello, &finestra);
    EXPECT_EQ(finestra.cancella, 1);
    EXPECT_EQ(finestra.copia, 1);
    ASSERT_EQ(modello.Primitive.size(), 1);
    EXPECT_NEAR(modello.Primitive[1].Xc, 5, 1e-12);
}

TEST_F(ModelTest, YesWithACancelledSaveOpensNothing)
{
    figure(modello, {rettangolo(0, 0, 10, 10)});
    modello.Modificato = true;
    risposteBox.push_back(QMessageBox::Yes);
    scelte.push_back(10004);
    mnuFileOpen_Click(modello, &finestra);
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_EQ(scelte.size(), 1u);  // the chooser never opened
    EXPECT_TRUE(modello.Modificato);
    EXPECT_EQ(modello.Primitive.size(), 1);
}

TEST_F(ModelTest, NoThenACancelledChooserKeepsTheModelUnchanged)
{
    figure(modello, {rettangolo(0, 0, 10, 10)});
    modello.Modificato = true;
    risposteBox.push_back(QMessageBox::No);
    mnuFileOpen_Click(modello, &finestra);
    EXPECT_FALSE(modello.Modificato);
    EXPECT_EQ(modello.Primitive.size(), 1);
    EXPECT_EQ(finestra.copia, -1);  // nothing opened: the commands stay
}

TEST_F(ModelTest, AnErrorMidOpenLeavesTrackingOn)
{
    dbp().execute(QStringLiteral(
        "INSERT INTO Modelli_eng (ID, Descrizione, Marca, tipo, Diam) VALUES (100020, 'X', 'M', 1, NULL)"));
    scelte.push_back(100020);
    mnuFileOpen_Click(modello, &finestra);
    EXPECT_FALSE(errori.isEmpty());
    EXPECT_FALSE(modello.SospendiModifiche);
    EXPECT_FALSE(modello.modelloMostrato);
    EXPECT_EQ(finestra.cancella, 1);  // set also after the error
}

TEST_F(ModelTest, ASavedUsersModelSurvivesACrash)
{
    auto pers = db::Database::create(dir.filePath(QStringLiteral("pers.db")), QStringLiteral("prova"));
    pers->executeScript(QString::fromUtf8(leggi(QStringLiteral(TAVIX_SOURCE_DIR "/data/db/models_schema.sql"))));
    Glob().DbPersonale = pers;
    figure(modello, {rettangolo(0, 0, 10, 10)});
    descrizioni.push_back({QStringLiteral("Salvato"), QStringLiteral("ACME"), 0, 0});
    ASSERT_TRUE(SalvaModello(modello, &finestra));
    EXPECT_EQ(pers->scalar(QStringLiteral("SELECT count(*) FROM Modelli_eng WHERE ID = 100000")).toInt32(), 1);
    EXPECT_GT(pers->scalar(QStringLiteral("SELECT count(*) FROM GraficaModelli WHERE IDmodello = 100000")).toInt32(),
              0);

    // The process dies without the write-back at exit; the next start
    // merges the personal database into a fresh main database.
    auto fresco = db::Database::create(dir.filePath(QStringLiteral("main2.db")), QStringLiteral("prova"));
    for (const char* f : {"/data/db/models_schema.sql", "/data/db/models_data.sql"})
        fresco->executeScript(QString::fromUtf8(leggi(QStringLiteral(TAVIX_SOURCE_DIR) + QLatin1String(f))));
    Glob().DbPrincipale = fresco;
    ASSERT_TRUE(AccodaModelli());
    EXPECT_EQ(CercaModello(*fresco, QStringLiteral("Modelli_eng"), QStringLiteral("Salvato"), QStringLiteral("acme")),
              100000);
}

// A save that the personal database refuses is no save: neither database
// changes, the box names the file and the reason, the editor keeps its
// unsaved state, and the next start shows the library as it was. Once the
// file takes writes again, the same save goes through and survives a start.
TEST_F(ModelTest, ASaveThePersonalDatabaseRefusesChangesNeitherDatabase)
{
    const QString pers = creaPersonale();
    figure(modello, {rettangolo(0, 0, 10, 10)});
    descrizioni.push_back({QStringLiteral("Primo"), QStringLiteral("ACME"), 0, 0});
    ASSERT_TRUE(SalvaModello(modello, &finestra));
    ASSERT_EQ(modello.IDCorrente, 100000);
    figure(modello, {rettangolo(30, 0, 10, 20)});

    struct Salvataggio {
        const char* nome;
        int id;  // the model on screen: new, or the stored one saved again
        const char* descr;
    };
    for (const test::RifiutoPersonale& r : test::kRifiutiPersonale) {
        for (const Salvataggio& sv :
             {Salvataggio{"new model", 0, "Secondo"}, Salvataggio{"saved again", 100000, "Primo"}}) {
            SCOPED_TRACE(std::string(r.nome) + ", " + sv.nome);
            errori.clear();
            modello.IDCorrente = sv.id;
            modello.DescrCorrente = QStringLiteral("Primo");
            modello.Modificato = true;
            finestra.titolo = QStringLiteral("prima");
            const QString mainPrima = contenuto(dbp()), persPrima = contenutoFile(pers);
            {
                db::test::RefusingDatabase rifiuto(pers, QStringLiteral(";PWD=prova"), r.tipo);
                Glob().DbPersonale = rifiuto.connection();
                descrizioni.push_back({QString::fromUtf8(sv.descr), QStringLiteral("ACME"), 0, sv.id});
                EXPECT_FALSE(SalvaModello(modello, &finestra));
                EXPECT_EQ(contenuto(dbp()), mainPrima);
                EXPECT_EQ(dbp().transactionDepth(), 0);
            }
            EXPECT_EQ(contenutoFile(pers), persPrima);
            ASSERT_EQ(errori.size(), 1);
            EXPECT_TRUE(errori[0].startsWith(QStringLiteral("frmModello.SalvaModello\r\n"))) << errori[0].toStdString();
            for (const QString& parte : {Mess(MsgPersonaleNonScritto), pers, Mess(r.motivo)})
                EXPECT_TRUE(errori[0].contains(parte)) << errori[0].toStdString();
            EXPECT_TRUE(modello.Modificato);
            EXPECT_EQ(modello.IDCorrente, sv.id);
            EXPECT_EQ(modello.DescrCorrente, QStringLiteral("Primo"));
            EXPECT_EQ(finestra.titolo, QStringLiteral("prima"));

            ASSERT_TRUE(riavvia());
            EXPECT_EQ(contenuto(dbp()), mainPrima);
        }
    }

    // Writable again: the new model goes into both and is there after a start.
    modello.IDCorrente = 0;
    descrizioni.push_back({QStringLiteral("Secondo"), QStringLiteral("ACME"), 0, 0});
    ASSERT_TRUE(SalvaModello(modello, &finestra));
    const int id = modello.IDCorrente;
    EXPECT_EQ(id, 100001);
    ASSERT_TRUE(riavvia());
    EXPECT_EQ(CercaModello(dbp(), QStringLiteral("Modelli_eng"), QStringLiteral("Secondo"), QStringLiteral("ACME")),
              id);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM Modelli_eng WHERE ID = %1").arg(id)), 2);
    EXPECT_GT(conta(QStringLiteral("SELECT count(*) FROM GraficaModelli WHERE IDmodello = %1").arg(id)), 0);
}

// After a failed start-up merge the main database lacks the personal
// models, and a new ID there may be one of theirs: a user's model is not
// saved, rather than saved where the next start drops it.
TEST_F(ModelTest, AfterAFailedMergeAUsersModelIsNotSaved)
{
    const QString pers = creaPersonale();
    Glob().FusioneModelliFallita = true;
    figure(modello, {rettangolo(0, 0, 10, 10)});
    modello.Modificato = true;
    const QString mainPrima = contenuto(dbp());
    descrizioni.push_back({QStringLiteral("Nuovo"), QStringLiteral("ACME"), 0, 0});
    EXPECT_FALSE(SalvaModello(modello, &finestra));
    EXPECT_EQ(contenuto(dbp()), mainPrima);
    EXPECT_TRUE(modello.Modificato);
    ASSERT_EQ(errori.size(), 1);
    EXPECT_TRUE(errori[0].contains(Mess(MsgModelliNonCaricati) + u'\n' + pers)) << errori[0].toStdString();

    // A delivered model is the main database's alone: it is saved.
    const int generico = conta(QStringLiteral("SELECT min(ID) FROM Modelli_eng"));
    ASSERT_GT(generico, 0);
    modello.IDCorrente = generico;
    descrizioni.push_back({QStringLiteral("Generico"), QStringLiteral("ACME"), 0, generico});
    EXPECT_TRUE(SalvaModello(modello, &finestra));
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM Modelli_eng WHERE ID = %1 AND Descrizione = 'Generico'")
                        .arg(generico)),
              1);
}
