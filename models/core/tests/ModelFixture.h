#pragma once
// The model editor's document over the drawing fixture: pages 0 (figures)
// and 1 (outline), layers "0" and "ModelliGenerati", a keyed main database
// with the shipped models, a clean model document, scripted description
// dialog and chooser, and a window that records what the core asks of it.

#include "core/ModelliPersonali.h"
#include "drawing/tests/support/DrawingFixture.h"
#include "host/MessageBoxes.h"
#include "models/core/ApriModello.h"
#include "models/core/DocumentoModello.h"
#include "models/core/FinestraModelli.h"
#include "models/core/Profilo.h"
#include "models/core/SalvaModello.h"
#include "models/core/tests/ModelRows.h"
#include "panel/templates/ComandoMaschera.h"
#include "platform/db/Database.h"
#include "platform/db/tests/support/FaultyDisk.h"

#include <QTextStream>

#include <deque>
#include <optional>

namespace tavix::test {

// The ways the personal database refuses a write, with the message that
// names the reason in the error box.
struct RifiutoPersonale {
    const char* nome;
    db::test::RefusingDatabase::Kind tipo;
    int motivo;
};
inline const RifiutoPersonale kRifiutiPersonale[] = {
    {"read-only file", db::test::RefusingDatabase::ReadOnlyFile, MsgFileSolaLettura},
    {"disk full", db::test::RefusingDatabase::DiskFull, MsgDiscoPieno},
    {"locked by another program", db::test::RefusingDatabase::Locked, MsgFileBloccato},
};

struct FinestraProva : modelli::FinestraModelli {
    explicit FinestraProva(modelli::DocumentoModello& d) : documento(d) {}
    modelli::DocumentoModello& documento;
    int copia = -1, cancella = -1, rigenerazioni = 0, mostrata = 0;
    QString titolo;
    void selezionaPaginaProfilo() override
    {
        ++rigenerazioni;
        modelli::RigeneraProfilo(documento, this);
    }
    void impostaTitolo(const QString& t) override { titolo = t; }
    void abilitaComandi(bool c, bool d) override
    {
        copia = c;
        cancella = d;
    }
    void mostraPaginaAttiva() override { ++mostrata; }
};

class ModelTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        if (HasFatalFailure())
            return;
        auto d = db::Database::create(dir.filePath(QStringLiteral("main.db")), QStringLiteral("prova"));
        for (const char* f : {"/data/db/models_schema.sql", "/data/db/models_data.sql"})
            d->executeScript(QString::fromUtf8(leggi(QStringLiteral(TAVIX_SOURCE_DIR) + QLatin1String(f))));
        Glob().DbPrincipale = std::move(d);
        Glob().CodiceLingua = 2;
        modello = modelli::DocumentoModello{};
        modello.TabellaModelli = QStringLiteral("Modelli_eng");
        vlPageAdd(QStringLiteral("Profilo"), 0, 0, 297, 210);
        vlLayerAdd(QStringLiteral("ModelliGenerati"), 0, 0, 0);
        vlPageActive(0, 0);
        modelli::SetDialogoDescrizione([this](QWidget*, modelli::Descrizione& d) {
            descrizioniViste.push_back(d);
            if (descrizioni.empty())
                return false;
            const modelli::Descrizione r = descrizioni.front();
            descrizioni.pop_front();
            d.Descr = r.Descr;
            d.Marca = r.Marca;
            d.ID = r.ID;
            return true;
        });
        modelli::SetSceltaModello([this](QWidget*, panel::SceltaModello& s) {
            if (scelte.empty())
                return false;
            s.IndModello = scelte.front();
            scelte.pop_front();
            return true;
        });
        ui::SetBoxPresenter([this](const ui::BoxRequest& r) {
            boxes << r.text;
            if (risposteBox.empty())
                return QMessageBox::Cancel;
            const auto b = risposteBox.front();
            risposteBox.pop_front();
            return b;
        });
    }
    void TearDown() override
    {
        ui::SetBoxPresenter({});
        modelli::SetDialogoDescrizione({});
        modelli::SetSceltaModello({});
        modello = modelli::DocumentoModello{};
        DrawingTest::TearDown();
    }
    static db::Database& dbp() { return *Glob().DbPrincipale; }
    static int conta(const QString& sql) { return dbp().scalar(sql).toInt32(); }

    // The personal database, empty, keyed like the main one and open as
    // the program holds it.
    QString creaPersonale()
    {
        const QString p = path(QStringLiteral("pers.db"));
        auto d = db::Database::create(p, QStringLiteral("prova"));
        d->executeScript(QString::fromUtf8(leggi(QStringLiteral(TAVIX_SOURCE_DIR "/data/db/models_schema.sql"))));
        Glob().DbPersonale = std::move(d);
        return p;
    }
    // The next start: both databases opened again from their files and the
    // personal models merged into the main one.
    bool riavvia()
    {
        const QString main = dbp().path(), pers = Glob().DbPersonale->path();
        Glob().DbPersonale.reset();
        Glob().DbPrincipale.reset();
        Glob().DbPrincipale = db::Database::open(main, QStringLiteral(";PWD=prova"));
        Glob().DbPersonale = db::Database::open(pers, QStringLiteral(";PWD=prova"));
        return AccodaModelli();
    }
    // Every row of the model tables, values by position, in stored order.
    static QString contenuto(db::Database& d) { return RigheModelli(d); }
    // The personal database's content, read through a connection of its own.
    static QString contenutoFile(const QString& p)
    {
        return contenuto(*db::Database::open(p, QStringLiteral(";PWD=prova")));
    }

    // The model document the core routines work on, and its window.
    modelli::DocumentoModello modello;
    FinestraProva finestra{modello};
    std::deque<modelli::Descrizione> descrizioni;
    std::vector<modelli::Descrizione> descrizioniViste;
    std::deque<int> scelte;
    std::deque<QMessageBox::StandardButton> risposteBox;
    QStringList boxes;
};

}  // namespace tavix::test
