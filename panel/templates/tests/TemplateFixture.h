#pragma once
// A headless panel for the template tests: the engine with one document, a
// main database with the shipped model tables and generic models plus a few
// rows of the tests' own, the English messages, a 600 x 800 panel with its
// origin at the bottom-left corner and usable zone 50..550 by 50..750, over
// the shared drawing fixture (scripted prompts and error boxes).

#include "drawing/tests/support/DrawingFixture.h"
#include "platform/db/Database.h"

#include <memory>

namespace tavix::test {

class TemplateTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        if (HasFatalFailure())
            return;

        auto d = db::Database::create(dir.filePath(QStringLiteral("main.db")), QString());
        for (const char* f : {"/data/db/models_schema.sql", "/data/db/models_data.sql"})
            d->executeScript(leggi(QStringLiteral(TAVIX_SOURCE_DIR) + QLatin1String(f)));
        d->executeScript(
            QStringLiteral("INSERT INTO Modelli (ID, Descrizione, Marca) VALUES"
                           " (20001, 'Selettore', 'D''Arco'), (20002, 'Spia', NULL), (20003, 'Presa', ''),"
                           " (20004, 'Interruttore', 'd''arco');"
                           "INSERT INTO Modelli_eng (ID, Descrizione, Marca) VALUES (20001, 'Selector', 'D''Arco');"));
        Glob().DbPrincipale = std::move(d);

        Glob().CodiceLingua = 1;
        Grafica::DocumentoPannello& g = pannello;
        g.Lpann = 600;
        g.Hpann = 800;
        g.Zona.X1 = 50;
        g.Zona.X2 = 550;
        g.Zona.Y1 = 50;
        g.Zona.Y2 = 750;
    }
    static QString leggi(const QString& p) { return QString::fromUtf8(DrawingTest::leggi(p)); }
    static db::Database& dbp() { return *Glob().DbPrincipale; }
};

}  // namespace tavix::test
