#pragma once
// Over the drawing fixture: a main database like the shipped one (generic
// models 10001-10005), keyed with the password of the test zebo.INI, older
// databases built on demand, and the boxes the recovery shows, captured
// (its error texts are the fixture's `errori`).

#include "core/ModelliPersonali.h"
#include "drawing/tests/support/DrawingFixture.h"
#include "host/MessageBoxes.h"
#include "models/core/tests/ModelRows.h"
#include "models/recovery/DbVecchio.h"
#include "platform/db/Database.h"
#include "tests/support/TestApp.h"

#include <QTextStream>

#include <deque>

namespace tavix::test {

inline const char* const kChiave = "prova";

class RecoveryTest : public DrawingTest {
protected:
    void SetUp() override
    {
        test::app();  // error boxes reset the mouse pointer
        DrawingTest::SetUp();
        if (HasFatalFailure())
            return;
        scrivi(path("zebo.INI"), QByteArray("[DATABASE]\nPassword=") + kChiave + "\n");
        Glob().FileIni = path("zebo.INI");
        Glob().PathDb = path("Tavix.mdb");
        Glob().PathDbPersonale = path("ModelliPersonali.mdb");
        Glob().DbPrincipale = nuovoDb(Glob().PathDb, true);
        nuovoDb(Glob().PathDbPersonale, false);
        modelli::LettoreJetCorrente() = {QStringLiteral(TAVIX_PROGRAM_DIR "/tavix-jet-export"), 10000};
        ui::SetBoxPresenter([this](const ui::BoxRequest& r) {
            boxes << r.text;
            icone << r.icon;
            if (risposte.empty())
                return QMessageBox::No;
            const auto b = risposte.front();
            risposte.pop_front();
            return b;
        });
    }
    void TearDown() override
    {
        ui::SetBoxPresenter({});
        modelli::LettoreJetCorrente() = {};
        DrawingTest::TearDown();
    }

    // A models database keyed like the program's; with the shipped models
    // when dati, else empty.
    static std::shared_ptr<db::Database> nuovoDb(const QString& p, bool dati, const QString& chiave = kChiave)
    {
        auto d = db::Database::create(p, chiave);
        d->executeScript(QString::fromUtf8(leggi(QStringLiteral(TAVIX_SOURCE_DIR "/data/db/models_schema.sql"))));
        if (dati)
            d->executeScript(QString::fromUtf8(leggi(QStringLiteral(TAVIX_SOURCE_DIR "/data/db/models_data.sql"))));
        return d;
    }

    // The older installation's personal database of the recovery cases:
    // 100001 three circles with a drawing; 100002 with an apostrophe; 100003
    // with a Null description; 10001 under the main database's description
    // of its generic 10001 with another drawing; 100004 only in Modelli_eng.
    QString dbVecchioProva(const QString& nome = QStringLiteral("vecchio.mdb"))
    {
        const QString p = path(nome);
        auto d = nuovoDb(p, false);
        const QString generico =
            Glob().DbPrincipale->scalar(QStringLiteral("SELECT Descrizione FROM Modelli WHERE ID = 10001")).toText();
        const QString ins =
            QStringLiteral("INSERT INTO %1 (ID, Descrizione, Marca, tipo, Xc, Diam) VALUES (?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < 3; ++i)
            d->execute(ins.arg(QStringLiteral("Modelli")),
                       {100001, QStringLiteral("Quadro 3 fori"), QStringLiteral("ACME"), 1, 10.0 * i, 8.5});
        d->execute(ins.arg(QStringLiteral("Modelli")),
                   {100002, QStringLiteral("Presa 16A 'Schuko'"), QStringLiteral("ACME"), 0, 0.0, 0.0});
        d->execute(ins.arg(QStringLiteral("Modelli")), {100003, db::Value(), QStringLiteral("ACME"), 1, 0.0, 4.0});
        d->execute(ins.arg(QStringLiteral("Modelli")), {10001, generico, QStringLiteral("Vecchia"), 1, 0.0, 30.0});
        d->execute(ins.arg(QStringLiteral("Modelli_eng")),
                   {100004, QStringLiteral("English only"), QStringLiteral("ACME"), 1, 0.0, 5.0});
        const QString g = QStringLiteral(
            "INSERT INTO GraficaModelli (IDmodello, TipoEnt, Lay, X1, dparam1) VALUES (?, 24, '0', ?, ?)");
        for (int i = 0; i < 3; ++i)
            d->execute(g, {100001, 10.0 * i, 4.25});
        d->execute(g, {100002, 0.0, 7.0});
        d->execute(g, {100003, 0.0, 2.0});
        d->execute(g, {10001, 1.0, 15.0});
        d->execute(g, {10001, 2.0, 16.0});
        d->execute(g, {100004, 0.0, 2.5});
        return p;
    }

    // Every row of the model tables, with value kinds, in stored order.
    static QString dump(db::Database& d) { return RigheModelli(d, {.tipi = true}); }
    static db::Database& dbp() { return *Glob().DbPrincipale; }
    // The personal database the program holds, nullptr when none is open.
    static db::Database* dbpers() { return Glob().DbPersonale.get(); }
    static int conta(const QString& sql, const db::Params& p = {}) { return dbp().scalar(sql, p).toInt32(); }

    static QString connessione() { return QStringLiteral(";PWD=") + QLatin1String(kChiave); }
    // The personal database (empty) open as the program holds it.
    static void apriPersonale() { Glob().DbPersonale = db::Database::open(Glob().PathDbPersonale, connessione()); }
    // The next start: both databases opened again from their files and the
    // personal models merged into the main one.
    static bool riavvia()
    {
        Glob().DbPersonale.reset();
        Glob().DbPrincipale.reset();
        Glob().DbPrincipale = db::Database::open(Glob().PathDb, connessione());
        apriPersonale();
        return AccodaModelli();
    }
    // The rows of the user's models (IDs from 100000) in d, in stored order.
    static QString personali(db::Database& d) { return RigheModelli(d, {.tipi = true, .personali = true}); }

    QStringList boxes;
    QList<QMessageBox::Icon> icone;
    std::deque<QMessageBox::StandardButton> risposte;
};

}  // namespace tavix::test
