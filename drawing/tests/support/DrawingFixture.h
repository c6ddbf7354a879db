#pragma once
// The fixture every test over the engine bridge starts from, in drawing/ and
// in the layers above it: a fresh engine with one active document, a clean
// shared state with the English messages, an empty panel document over the
// active document, scripted user prompts, captured error boxes and a scratch
// folder. Everything is undone after the test,
// every test seam included.

#include "core/Errors.h"
#include "core/Messages.h"
#include "core/Seams.h"
#include "core/VarGlob.h"
#include "drawing/DocumentoPannello.h"
#include "drawing/UserPrompts.h"
#include "platform/cad/vl.h"
#include "tests/support/Files.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <vector>

#include <gtest/gtest.h>

namespace tavix::test {

// Records every message and answers questions and Save dialogs from queues;
// when a queue is empty, with siPredefinito and nomeSalva (No and Cancel
// unless a test says otherwise).
struct ScriptedPrompts : Grafica::UserPrompts {
    QStringList messaggi;
    std::vector<Grafica::Icona> icone;
    QStringList domande;
    std::deque<bool> risposte;
    std::deque<QString> nomi;
    std::vector<Grafica::RichiestaSalva> richieste;
    bool siPredefinito = false;
    QString nomeSalva;

    // Forgets what was recorded and queued.
    void azzera()
    {
        messaggi.clear();
        icone.clear();
        domande.clear();
        risposte.clear();
        nomi.clear();
        richieste.clear();
        siPredefinito = false;
        nomeSalva.clear();
    }
    void messaggio(const QString& testo, Grafica::Icona icona) override
    {
        messaggi << testo;
        icone.push_back(icona);
    }
    bool domandaSiNo(const QString& testo) override
    {
        domande << testo;
        if (risposte.empty())
            return siPredefinito;
        const bool r = risposte.front();
        risposte.pop_front();
        return r;
    }
    QString salvaConNome(const Grafica::RichiestaSalva& r) override
    {
        richieste.push_back(r);
        if (nomi.empty())
            return nomeSalva;
        const QString n = nomi.front();
        nomi.pop_front();
        return n;
    }
};

// SetUp and TearDown may run again inside a test to start over.
class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prompts.azzera();
        errori.clear();
        cad::Engine::instance().reset();
        Glob() = VarGlob{};
        pannello = Grafica::DocumentoPannello{};
        Message_Refresh(QStringLiteral(TAVIX_SOURCE_DIR "/data/messages/TavixEng.msg"));
        vlSetMsgHandler(nullptr);
        doc = vlFileNew(nullptr, QString());
        pannello.hDwg = doc;
        Grafica::SetPrompts(&prompts);
        oldPresenter = SetErrorPresenter([this](const QString& t) { errori << t; });
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        SetErrorPresenter(oldPresenter);
        Grafica::SetPrompts(nullptr);
        vlSetMsgHandler(nullptr);
        cad::Engine::instance().reset();
        Glob() = VarGlob{};
        ResetSeams();
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    static QByteArray leggi(const QString& p) { return LeggiFile(p); }
    static void scrivi(const QString& p, const QByteArray& bytes) { ScriviFile(p, bytes); }

    int doc = -1;
    // The panel document a test works on, over the active document.
    Grafica::DocumentoPannello pannello;
    ScriptedPrompts prompts;
    QStringList errori;
    ErrorPresenter oldPresenter;
    QTemporaryDir dir;
};

}  // namespace tavix::test
