#include "viewer/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>

namespace lintor {

namespace {
Presenter& presenter()
{
    static Presenter p;
    return p;
}
}  // namespace

QString ErrorTextA(const QString& procedure, int number, const QString& description)
{
    return procedure + QStringLiteral("\r\nErrore: ") + QString::number(number) + QStringLiteral("\r\n") + description;
}

QString ErrorTextB(int number, const QString& description, const QString& procedure, ModuleKind kind,
                   const QString& module)
{
    return QStringLiteral("Error %1 (%2) in procedure %3 of %4 %5")
        .arg(number)
        .arg(description, procedure, kind == ModuleKind::Form ? QStringLiteral("Form") : QStringLiteral("Modulo"),
             module);
}

void ShowMessage(const QString& text)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
    if (presenter()) {
        presenter()(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Lintor"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

Presenter SetPresenter(Presenter p)
{
    Presenter old = std::move(presenter());
    presenter() = std::move(p);
    return old;
}

}  // namespace lintor
