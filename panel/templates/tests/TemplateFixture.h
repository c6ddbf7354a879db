#pragma once
// A headless panel for the template tests: the engine with one document, a
// main database with the shipped model tables and generic models plus a few
// rows of the tests' own, the English messages, a 600 x 800 panel with its
// origin at the bottom-left corner and usable zone 50..550 by 50..750, and
// scripted prompts and error boxes.

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include "drawing/UserPrompts.h"
#include "platform/cad/vl.h"
#include "platform/db/Database.h"
#include "core/Errors.h"
#include "core/Messages.h"
#include "core/VarGlob.h"

namespace tavix::test {

struct RecordedPrompts : Grafica::UserPrompts {
    QStringList messaggi;
    void messaggio(const QString& testo, Grafica::Icona) override { messaggi << testo; }
    bool domandaSiNo(const QString&) override { return false; }
    QString salvaConNome(const Grafica::RichiestaSalva&) override { return QString(); }
};

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cad::Engine::instance().reset();
        Glob() = VarGlob{};
        Message_Refresh(QStringLiteral(TAVIX_SOURCE_DIR "/data/messages/TavixEng.msg"));
        vlSetMsgHandler(nullptr);
        vlFileNew(nullptr, QString());
        Grafica::SetPrompts(&prompts);
        oldPresenter = SetErrorPresenter([this](const QString& t) { errori << t; });
        ASSERT_TRUE(dir.isValid());

        auto d = db::Database::create(dir.filePath(QStringLiteral("main.db")), QString());
        for (const char* f : {"/data/db/models_schema.sql", "/data/db/models_data.sql"})
            d->executeScript(leggi(QStringLiteral(TAVIX_SOURCE_DIR) + QLatin1String(f)));
        d->executeScript(QStringLiteral(
            "INSERT INTO Modelli (ID, Descrizione, Marca) VALUES"
            " (20001, 'Selettore', 'D''Arco'), (20002, 'Spia', NULL), (20003, 'Presa', ''),"
            " (20004, 'Interruttore', 'd''arco');"
            "INSERT INTO Modelli_eng (ID, Descrizione, Marca) VALUES (20001, 'Selector', 'D''Arco');"));
        Glob().DbPrincipale = std::move(d);

        VarGlob& g = Glob();
        g.CodiceLingua = 1;
        g.Lpann = 600;
        g.Hpann = 800;
        g.Zona.X1 = 50;
        g.Zona.X2 = 550;
        g.Zona.Y1 = 50;
        g.Zona.Y2 = 750;
    }
    void TearDown() override
    {
        SetErrorPresenter(oldPresenter);
        Grafica::SetPrompts(nullptr);
        cad::Engine::instance().reset();
        Glob() = VarGlob{};
    }

    static QString leggi(const QString& p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    static db::Database& dbp() { return *Glob().DbPrincipale; }

    RecordedPrompts prompts;
    QStringList errori;
    ErrorPresenter oldPresenter;
    QTemporaryDir dir;
};

} // namespace tavix::test
