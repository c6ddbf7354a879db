#pragma once
// Shared set-up of the dispatch tests: the drawing fixture (a fresh engine
// and shared state, error boxes recorded, a scratch folder) with the
// Italian or English messages, a temporary settings store and zebo.INI, and
// the message boxes answered and recorded instead of shown.

#include "battery/dispatch/ContoPosta.h"
#include "battery/dispatch/DispatchCommands.h"
#include "core/Errors.h"
#include "core/Messages.h"
#include "core/VarGlob.h"
#include "drawing/tests/support/DrawingFixture.h"
#include "host/MessageBoxes.h"
#include "tests/support/TestApp.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QWidget>

#include <climits>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace tavix::dispatch::test {

class DispatchFixture : public tavix::test::DrawingTest {
protected:
    void SetUp() override
    {
        tavix::test::app();
        DrawingTest::SetUp();
        lingua(1);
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
    }
    void TearDown() override
    {
        ui::SetBoxPresenter({});
        DimenticaAccesso();
        ImpostazioniUtente() = settings::SettingsStore();
        DrawingTest::TearDown();
    }

    // 1 Italian, 2 English.
    static void lingua(int codice)
    {
        Glob().CodiceLingua = codice;
        Message_Refresh(QStringLiteral(TAVIX_SOURCE_DIR "/data/messages/")
                        + (codice == 2 ? QStringLiteral("TavixEng.msg") : QStringLiteral("TavixIta.msg")));
    }

    // Saves a picture of the shown window w in build/dispatch-previews/ for
    // review, and checks what it shows: not a blank picture; every control
    // (label, button, box, list) whole inside it and clear of the others;
    // every label and button with a text that fits its width and is drawn.
    static void anteprima(QWidget& w, const QString& nome)
    {
        QCoreApplication::processEvents();
        const QImage foto = w.grab().toImage();
        const QString cartella = QStringLiteral(TAVIX_PROGRAM_DIR "/../dispatch-previews");
        QDir().mkpath(cartella);
        EXPECT_TRUE(foto.save(cartella + u'/' + nome));
        ASSERT_FALSE(foto.isNull());
        EXPECT_EQ(foto.size(), w.size() * foto.devicePixelRatio());
        EXPECT_GE(colori(foto, foto.rect()), 8) << "blank picture";

        std::vector<std::pair<QWidget*, QRect>> controlli;
        for (QWidget* c : w.findChildren<QWidget*>()) {
            if (!c->isVisibleTo(&w) || !controllo(c))
                continue;
            // Parts of a control (a combo box's own box) are the control's.
            bool parte = false;
            for (QWidget* p = c->parentWidget(); p && p != &w; p = p->parentWidget())
                parte = parte || controllo(p);
            if (parte)
                continue;
            const QRect r(c->mapTo(&w, QPoint(0, 0)), c->size());
            const std::string chi = (c->metaObject()->className() + (" " + c->objectName())).toStdString();
            EXPECT_TRUE(w.rect().contains(r)) << chi << " cut off at the window's edge";
            EXPECT_FALSE(r.isEmpty()) << chi;
            for (const auto& [altro, ra] : controlli)
                EXPECT_FALSE(r.intersects(ra)) << chi << " overlaps " << altro->objectName().toStdString();
            controlli.emplace_back(c, r);

            QString testo;
            int spazio = 0;
            if (auto* l = qobject_cast<QLabel*>(c)) {
                testo = l->text();
                EXPECT_FALSE(testo.isEmpty()) << chi << " has no text";
                spazio = l->wordWrap() ? INT_MAX : l->contentsRect().width();
            } else if (auto* b = qobject_cast<QAbstractButton*>(c)) {
                testo = b->text();
                testo.remove(u'&');
                EXPECT_FALSE(testo.isEmpty()) << chi << " has no text";
                spazio = b->width() - 8;  // the button's frame
            }
            if (testo.isEmpty())
                continue;
            EXPECT_LE(c->fontMetrics().horizontalAdvance(testo), spazio) << chi << " text cut: " << testo.toStdString();
            const QRect fotoR(r.topLeft() * foto.devicePixelRatio(), r.size() * foto.devicePixelRatio());
            EXPECT_GE(colori(foto, fotoR), 2) << chi << " text not drawn";
        }
        EXPECT_GE(controlli.size(), 3u);
    }

    // The widgets the user reads or uses.
    static bool controllo(const QWidget* c)
    {
        return qobject_cast<const QLabel*>(c) || qobject_cast<const QAbstractButton*>(c)
               || qobject_cast<const QLineEdit*>(c) || qobject_cast<const QComboBox*>(c)
               || qobject_cast<const QAbstractScrollArea*>(c) || c->inherits("kelvo::MyText");
    }

    // How many colours the picture has inside r (counted up to 64).
    static int colori(const QImage& foto, const QRect& r)
    {
        QSet<QRgb> visti;
        const QRect dentro = r.intersected(foto.rect());
        for (int y = dentro.top(); y <= dentro.bottom() && visti.size() < 64; ++y)
            for (int x = dentro.left(); x <= dentro.right() && visti.size() < 64; ++x)
                visti.insert(foto.pixel(x, y));
        return static_cast<int>(visti.size());
    }

    QStringList testiBox() const
    {
        QStringList t;
        for (const auto& b : boxes)
            t << b.text;
        return t;
    }

    std::vector<ui::BoxRequest> boxes;
    std::deque<QMessageBox::StandardButton> risposte;  // answers in order; OK once they run out
    DatiLavoro lavoro;                                 // the job data of the document the dialogs work on
    bool modificato = false;                           // its flag of unsaved changes
};

}  // namespace tavix::dispatch::test
