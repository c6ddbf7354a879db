#pragma once
// The splash window shown while the program starts: title, version, the
// firm and the credits. It closes itself after four seconds, or at once on
// a click or a key. It is not translated: its fixed lines are in Italian,
// the program's first language, whatever language the program speaks.

#include <QWidget>

class QFrame;
class QLabel;
class QTimer;

namespace tavix {

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    static constexpr int kIntervalMs = 4000;

    QLabel* lblProductName = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblCompanyProduct = nullptr;
    QLabel* lblCredits = nullptr;
    QLabel* picLogo = nullptr;
    QFrame* fraMainFrame = nullptr;
    QTimer* Timer1 = nullptr;

signals:
    void closed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace tavix
