/*
 * Builds the texts of the error boxes and shows them through one exit, ShowError. A Failure is
 * first turned into words by its cause, then framed with procedure and number, then shown.
 * ShowError hands the text to an installed presenter, or opens a message box when there is none.
 * That presenter is the only state kept here, shared by the whole program.
 */
#include "core/Errors.h"

#include "core/Messages.h"
#include "core/Seams.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>

namespace tavix {

namespace {
// Created on first use, so it is ready even for a call made during static initialisation.
Seam<ErrorPresenter>& presenter()
{
    static Seam<ErrorPresenter> p;
    return p;
}
}  // namespace

QString ErrorTextA(const QString& procedure, int number, const QString& description)
{
    return procedure + QStringLiteral("\r\nErrore: ") + QString::number(number) + QStringLiteral("\r\n") + description;
}

QString TestoCausa(db::Cause cause)
{
    // None, or a value not listed, falls through to the empty string, which TestoFallimento takes
    // as the sign to use the failure's own description.
    switch (cause) {
    case db::Cause::None: break;
    case db::Cause::FileMissing: return Mess(MsgFileMancante);
    case db::Cause::NotADatabase: return Mess(MsgNonDatabase);
    case db::Cause::OlderFormat: return Mess(MsgFormatoVecchio);
    case db::Cause::Locked: return Mess(MsgFileBloccato);
    case db::Cause::DiskFull: return Mess(MsgDiscoPieno);
    case db::Cause::ReadOnly: return Mess(MsgFileSolaLettura);
    case db::Cause::CannotOpen: return Mess(MsgFileNonApribile);
    case db::Cause::Damaged: return Mess(MsgFileDanneggiato);
    }
    return QString();
}

QString TestoFallimento(const Failure& failure)
{
    const QString cause = TestoCausa(failure.cause());
    if (cause.isEmpty())
        return failure.description();
    // For a locked /p/a.zbt with detail "busy" the box gets three lines: the cause's message,
    // /p/a.zbt and (busy).
    QString text = cause + u'\n' + failure.file();
    if (!failure.detail().isEmpty())
        text += QStringLiteral("\n(") + failure.detail() + u')';
    return text;
}

void ShowFailure(const QString& procedure, const Failure& failure)
{
    ShowError(ErrorTextA(procedure, failure.number(), TestoFallimento(failure)));
}

void ShowCurrentFailure(const QString& procedure, int otherNumber)
{
    try {
        // Raises the exception being handled again, only to sort it by type below. Failure comes
        // first, so it keeps its own number instead of otherNumber.
        throw;
    } catch (const Failure& f) {
        ShowFailure(procedure, f);
    } catch (const std::exception& e) {
        ShowError(ErrorTextA(procedure, otherNumber, QString::fromLocal8Bit(e.what())));
    } catch (...) {
        ShowError(ErrorTextA(procedure, otherNumber, QStringLiteral("Unknown error")));
    }
}

QString ErrorTextB(int number, const QString& description, const QString& procedure, ModuleKind kind,
                   const QString& module)
{
    return QStringLiteral("Error ") + QString::number(number) + QStringLiteral(" (") + description
           + QStringLiteral(") in procedure ") + procedure
           + (kind == ModuleKind::Form ? QStringLiteral(" of Form ") : QStringLiteral(" of Modulo ")) + module;
}

void ShowError(const QString& text)
{
    // Returning here keeps the modal box closed, which would otherwise wait for a click.
    if (presenter()) {
        presenter().get()(text);
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), text);
}

void ShowErrorB(int number, const QString& description, const QString& procedure, ModuleKind kind,
                const QString& module)
{
    // Qt stacks override cursors and each restore removes one, so after two nested wait cursors a
    // single call would still leave one showing.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    ShowError(ErrorTextB(number, description, procedure, kind, module));
}

ErrorPresenter SetErrorPresenter(ErrorPresenter p)
{
    return presenter().install(std::move(p));
}

}  // namespace tavix
