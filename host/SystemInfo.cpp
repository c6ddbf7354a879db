/*
 * Collects label and value pairs about the program, its libraries, the operating system and its
 * files, and shows them in a two-column modal list. StartSysInfo hands the current paths and
 * globals to SystemInfoRows, which fixes the content and order of the rows. The dialog only copies
 * them into the list, so a new row needs a change in SystemInfoRows alone.
 */
#include "host/SystemInfo.h"

#include "core/Messages.h"
#include "core/ProgramPaths.h"
#include "core/Utilities.h"
#include "core/VarGlob.h"
#include "host/Help.h"
#include "host/MessageBoxes.h"
#include "host/Version.h"
#include "platform/db/Database.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QSysInfo>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tavix {

namespace {

QString presence(const QString& path)
{
    // No path at all shows a dash, which keeps it apart from a path whose file is missing.
    if (path.isEmpty())
        return QStringLiteral("\u2014");
    return (ExistFile(path) ? Mess(20127) : Mess(20128)) + QStringLiteral("  (") + path + u')';
}

// The engine's version as the open main database reports it.
QString databaseEngine(const VarGlob& g)
{
    // The pointer is tested first, so isOpen() is not called on null.
    if (!g.DbPrincipale || !g.DbPrincipale->isOpen())
        return QStringLiteral("\u2014");
    try {
        const QString sqlite = g.DbPrincipale->scalar(QStringLiteral("SELECT sqlite_version()")).textOrEmpty();
        // An empty cipher version selects the plain "SQLite s" form; with a cipher version c the
        // text is "c (SQLite s)".
        const QString cipher = g.DbPrincipale->scalar(QStringLiteral("PRAGMA cipher_version")).textOrEmpty();
        return cipher.isEmpty() ? QStringLiteral("SQLite ") + sqlite
                                : cipher + QStringLiteral(" (SQLite ") + sqlite + u')';
    } catch (const db::DbError&) {
        // A failed query costs this one value; the other rows are still built.
        return QStringLiteral("\u2014");
    }
}

}  // namespace

QString SysInfoUnavailableText()
{
    return QStringLiteral("Informazioni sul sistema non disponibili in questa fase.");
}

InfoRows SystemInfoRows(const ProgramPaths& paths, const VarGlob& g)
{
    // The regional settings, which numbers are typed and shown in, not the
    // program's language (the default locale follows that).
    const QLocale locale = QLocale::system();
    InfoRows rows;
    rows.append({Mess(20121), MainCaption()});
    // qVersion() reports the Qt library loaded at run time, which can differ from the one compiled
    // against.
    rows.append({QStringLiteral("Qt"), QString::fromLatin1(qVersion())});
    rows.append({QStringLiteral("SQLCipher"), databaseEngine(g)});
    rows.append({Mess(20122), QSysInfo::prettyProductName()});
    rows.append({QStringLiteral("Kernel"), QSysInfo::kernelType() + u' ' + QSysInfo::kernelVersion()});
    rows.append({Mess(20134), QSysInfo::currentCpuArchitecture()});
    rows.append({Mess(20123), locale.name()});
    rows.append({Mess(20124), QString(locale.decimalPoint())});
    rows.append({Mess(20125), paths.installDir});
    rows.append({Mess(20126), paths.dataDir});
    rows.append({Mess(261), g.PathProgetti});
    rows.append({Mess(20129), presence(paths.FileIni)});
    rows.append({Mess(20130), presence(paths.PathDb)});
    rows.append({Mess(20131), presence(paths.PathDbPersonale)});
    // The path depends on the language code, so this row reports the message file of the language
    // in use.
    rows.append({Mess(20132), presence(paths.messageFile(g.CodiceLingua))});
    rows.append({Mess(20133), presence(HelpDocument(g.FileHelp))});
    return rows;
}

void StartSysInfo(QWidget* parent)
{
    const InfoRows rows = SystemInfoRows(CurrentPaths(), Glob());
    if (rows.isEmpty()) {
        ui::MsgBox(parent, QMessageBox::NoIcon, SysInfoUnavailableText());
        return;
    }
    // The dialog lives on the stack and owns the list, buttons and layout, which go with it on
    // return.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("frmSysInfo"));
    dialog.setWindowTitle(Mess(20120));
    auto* list = new QTreeWidget(&dialog);
    list->setColumnCount(2);
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setAlternatingRowColors(true);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    for (const auto& [label, value] : rows)
        list->addTopLevelItem(new QTreeWidgetItem({label, value}));
    // Measured after the rows are in, since the width comes from their labels; the value column
    // then stretches over the rest.
    list->resizeColumnToContents(0);
    list->header()->setStretchLastSection(true);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok = buttons->addButton(Mess(8), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);
    dialog.resize(720, 440);
    dialog.exec();
}

}  // namespace tavix
