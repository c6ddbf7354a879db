/*
 * Reads a leading whole number from text and steps it with two arrow buttons. A click goes to
 * passo, which reads the box afresh through NumeroIniziale and writes the result back, so no
 * second copy of the value is kept here. The box is not owned and must outlive the clicks.
 */
#include "drawing/move/UpDown.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace tavix::Grafica {

Lettura NumeroIniziale(const QString& testo, long long& numero)
{
    int i = 0;
    const int n = static_cast<int>(testo.size());
    while (i < n && testo[i].isSpace())
        ++i;
    bool negativo = false;
    if (i < n && (testo[i] == u'-' || testo[i] == u'+'))
        negativo = testo[i++] == u'-';
    long long v = 0;
    int cifre = 0;
    for (; i < n && testo[i] >= u'0' && testo[i] <= u'9'; ++i, ++cifre) {
        v = v * 10 + (testo[i].unicode() - u'0');
        // Checked at each digit, so v is at most INT_MAX before the next multiplication and cannot
        // overflow, however long the text.
        if (v > INT_MAX)
            return Lettura::FuoriMisura;
    }
    if (cifre == 0)
        return Lettura::Nessuno;
    numero = negativo ? -v : v;
    return Lettura::Numero;
}

UpDown::UpDown(QLineEdit* buddy, int minimo, int massimo, QWidget* parent)
    : QWidget(parent), buddy_(buddy), minimo_(minimo), massimo_(massimo), su_(new QToolButton(this)),
      giu_(new QToolButton(this))
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    for (QToolButton* b : {su_, giu_}) {
        b->setArrowType(b == su_ ? Qt::UpArrow : Qt::DownArrow);
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(18, 11);
        l->addWidget(b);
    }
    connect(su_, &QToolButton::clicked, this, [this] { passo(1); });
    connect(giu_, &QToolButton::clicked, this, [this] { passo(-1); });
    setFixedWidth(18);
}

void UpDown::passo(int verso)
{
    long long n = minimo_;
    if (NumeroIniziale(buddy_->text(), n) == Lettura::Numero)
        n = std::clamp<long long>(n, minimo_, massimo_);
    else
        n = minimo_ - (verso > 0 ? 1 : 0);
    // Without a readable number, n sits one below the minimum for an up step and on it for a down
    // step: with minimum 1, both 0 + 1 and the clamped 1 - 1 give 1.
    n = std::clamp<long long>(n + verso, minimo_, massimo_);
    buddy_->setText(QString::number(n));
}

}  // namespace tavix::Grafica
