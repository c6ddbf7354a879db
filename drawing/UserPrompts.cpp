/*
 * Supplies the object behind Prompts(): the one installed through SetPrompts, or else QtPrompts,
 * which builds a modal dialog for each call and blocks until the user closes it.
 */
#include "drawing/UserPrompts.h"

#include "core/FileDialogs.h"
#include "core/Seams.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace tavix::Grafica {

namespace {

QString titolo()
{
    const QString name = QApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Tavix") : name;
}

class QtPrompts : public UserPrompts {
public:
    void messaggio(const QString& testo, Icona icona) override
    {
        const auto icon = icona == Icona::Critica        ? QMessageBox::Critical
                          : icona == Icona::Informazione ? QMessageBox::Information
                                                         : QMessageBox::NoIcon;
        QMessageBox box(icon, titolo(), testo, QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
    }

    bool domandaSiNo(const QString& testo) override
    {
        QMessageBox box(QMessageBox::Question, titolo(), testo, QMessageBox::Yes | QMessageBox::No,
                        QApplication::activeWindow());
        // Leaving the box with Esc counts as No.
        return box.exec() == QMessageBox::Yes;
    }

    QString salvaConNome(const RichiestaSalva& r) override
    {
        QFileDialog dialog(r.parent, r.titolo, r.cartella, r.filtro);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Added only to a name typed without an extension: "pannello" with "tvx" gives
        // "pannello.tvx".
        dialog.setDefaultSuffix(r.estensione);
        PrepareFileDialog(dialog);
        // A name that starts with an asterisk, such as "*.tvx", is a pattern and not a file, so it
        // is not preselected.
        if (!r.nomeFile.isEmpty() && !r.nomeFile.startsWith(u'*'))
            dialog.selectFile(r.nomeFile);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    }
};

Seam<UserPrompts*>& PromptsInstallati()
{
    // A local static is built at first use, so prompts can be installed at any moment, even during
    // static initialisation.
    static Seam<UserPrompts*> prompts;
    return prompts;
}

}  // namespace

UserPrompts& Prompts()
{
    return InstalledOrOwn<QtPrompts>(PromptsInstallati());
}

void SetPrompts(UserPrompts* prompts)
{
    PromptsInstallati().install(prompts);
}

}  // namespace tavix::Grafica
