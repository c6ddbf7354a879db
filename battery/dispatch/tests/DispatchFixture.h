#pragma once
// Shared set-up of the dispatch tests: a fresh shared state with the
// Italian or English messages, a temporary settings store and zebo.INI, and
// the message and error boxes answered and recorded instead of shown.

#include "battery/dispatch/ContoPosta.h"
#include "battery/dispatch/Invio.h"
#include "core/Errors.h"
#include "core/Messages.h"
#include "core/VarGlob.h"
#include "host/MessageBoxes.h"
#include "tests/support/TestApp.h"

#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace tavix::dispatch::test {

class DispatchFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        tavix::test::app();
        Glob() = VarGlob{};
        lingua(1);
        ASSERT_TRUE(dir.isValid());
        Glob().FileIni = dir.filePath(QStringLiteral("zebo.INI"));
        ImpostazioniUtente() = settings::SettingsStore(dir.filePath(QStringLiteral("config")));
        DimenticaAccesso();
        ui::SetBoxPresenter([this](const ui::BoxRequest& r) {
            boxes.push_back(r);
            if (risposte.empty())
                return QMessageBox::Ok;
            const QMessageBox::StandardButton b = risposte.front();
            risposte.pop_front();
            return b;
        });
        SetErrorPresenter([this](const QString& text) { errori.push_back(text); });
    }
    void TearDown() override
    {
        ui::SetBoxPresenter({});
        SetErrorPresenter({});
        DimenticaAccesso();
        ImpostazioniUtente() = settings::SettingsStore();
    }

    // 1 Italian, 2 English.
    static void lingua(int codice)
    {
        Glob().CodiceLingua = codice;
        Message_Refresh(QStringLiteral(TAVIX_SOURCE_DIR "/data/messages/") +
                        (codice == 2 ? QStringLiteral("TavixEng.msg") : QStringLiteral("TavixIta.msg")));
    }

    // Saves a picture of w in build/dispatch-previews/ for review.
    static void anteprima(QWidget& w, const QString& nome)
    {
        const QString cartella = QStringLiteral(TAVIX_PROGRAM_DIR "/../dispatch-previews");
        QDir().mkpath(cartella);
        w.grab().save(cartella + u'/' + nome);
    }

    QStringList testiBox() const
    {
        QStringList t;
        for (const auto& b : boxes)
            t << b.text;
        return t;
    }

    QTemporaryDir dir;
    std::vector<ui::BoxRequest> boxes;
    std::deque<QMessageBox::StandardButton> risposte;  // answers in order; OK once they run out
    QStringList errori;
};

} // namespace tavix::dispatch::test
