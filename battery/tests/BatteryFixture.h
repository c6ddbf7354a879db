#pragma once
// The battery tests' start: the drawing fixture, a scratch projects folder
// for saved panels (PannelliDiProva.h), a main database with the shipped
// panel map, and an empty battery.

#include "battery/Batteria.h"
#include "battery/tests/PannelliDiProva.h"
#include "drawing/CompanionFile.h"
#include "drawing/DrawingFiles.h"
#include "drawing/EntityHelpers.h"
#include "drawing/FileNames.h"
#include "drawing/tests/support/DrawingFixture.h"
#include "platform/cad/Codes.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFileInfo>

namespace tavix::batteria::test {

inline QString LeggiSorgente(const char* relative)
{
    QFile f(QStringLiteral(TAVIX_SOURCE_DIR "/") + QLatin1String(relative));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class BatteryTest : public tavix::test::DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        db_ = db::Database::create(path(QStringLiteral("cat.db")), QString());
        for (const char* f : {"data/db/catalogue_schema.sql", "data/db/catalogue_data.sql"})
            db_->executeScript(LeggiSorgente(f));
        Glob().DbPrincipale = db_;
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Progetti")));
        progetti = path(QStringLiteral("Progetti"));
        Glob().PathProgetti = progetti;
    }
    void TearDown() override
    {
        Glob().DbPrincipale.reset();
        db_.reset();
        DrawingTest::TearDown();
    }

    // A panel saved in the projects folder unless it names another.
    QString SalvaPannello(const QString& nome, int tipo, double L, double H, int origine = 0, const QString& rif = {},
                          const QString& descr = {}, const QString& cartella = {})
    {
        Pannello p;
        p.nome = nome;
        p.tipo = tipo;
        p.L = L;
        p.H = H;
        p.origine = origine;
        p.rif = rif;
        p.descr = descr;
        p.cartella = cartella.isEmpty() ? progetti : cartella;
        const QString salvato = test::SalvaPannello(p);
        EXPECT_FALSE(salvato.isEmpty()) << nome.toStdString();
        return salvato;
    }

    // Reads a saved panel's record as the battery keeps it.
    static DatiPannello Record(const QString& disegno)
    {
        DatiPannello r;
        Grafica::LeggiDatiPannello(Grafica::FileAssociato(disegno), r);
        return r;
    }

    std::shared_ptr<db::Database> db_;
    QString progetti;
    tavix::batteria::Batteria bat;  // the battery the rules work on
};

}  // namespace tavix::batteria::test
