/*
 * Builds the dialog that explains the need for a PDF reader and opens its download page. The
 * constructor creates the controls with Italian design texts, tags them with message numbers and
 * then has LoadMessStrings replace the texts in one pass. The download button leaves the dialog
 * open, while Close rejects it.
 */
#include "viewer/FrmAcro.h"

#include "viewer/ErrorBox.h"
#include "viewer/PdfReader.h"
#include "viewer/Profiles.h"
#include "viewer/Startup.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cerrno>

namespace lintor {

namespace {
QLabel* wrappedLabel(const QString& design, const char* name, QWidget* parent)
{
    auto* label = new QLabel(design, parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    return label;
}
}  // namespace

// Keeps a reference to state, not a copy, so the Lintor object must outlive the dialog.
FrmAcro::FrmAcro(const Lintor& state, QWidget* parent) : QDialog(parent), state_(state)
{
    setObjectName(QStringLiteral("frmAcro"));
    setWindowTitle(QStringLiteral("Acrobat Reader"));
    setModal(true);

    QLabel* label1 = wrappedLabel(QStringLiteral("Per la visualizzazione dei documenti occorre che sul computer sia "
                                                 "installato Adobe Acrobat Reader (R)"),
                                  "Label1", this);
    // Only records the number; the design text above stays until LoadMessStrings runs at the end
    // of the constructor.
    SetMsg(label1, 7);
    QFont bold = label1->font();
    bold.setBold(true);
    label1->setFont(bold);
    QLabel* label2 = wrappedLabel(QStringLiteral("Potete installarlo dal CD di installazione di Celerix oppure lo "
                                                 "potete scaricare gratuitamente dal sito di Adobe clicckando sul "
                                                 "pulsante"),
                                  "Label2", this);
    SetMsg(label2, 8);
    QLabel* label3 =
        wrappedLabel(QStringLiteral("Attenzione! Prima di installare Acrobat Reader chiudere Celerix"), "Label3", this);
    SetMsg(label3, 9);

    cmdAcroReader_ = new QPushButton(this);
    cmdAcroReader_->setObjectName(QStringLiteral("cmdAcroReader"));
    cmdAcroReader_->setIcon(DownloadBadge());
    cmdAcroReader_->setIconSize(QSize(86, 31));
    cmdAcroReader_->setFixedSize(90, 34);
    // Push buttons in a dialog are auto-default unless told otherwise; this keeps Enter from
    // opening the browser by way of this button.
    cmdAcroReader_->setAutoDefault(false);
    cmdChiudi_ = new QPushButton(QStringLiteral("&Chiudi"), this);
    cmdChiudi_->setObjectName(QStringLiteral("cmdChiudi"));
    SetMsg(cmdChiudi_, 6);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(label1);
    layout->addWidget(label2);
    layout->addWidget(cmdAcroReader_, 0, Qt::AlignHCenter);
    layout->addWidget(label3);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdChiudi_);
    layout->addLayout(bottom);

    connect(cmdAcroReader_, &QPushButton::clicked, this, &FrmAcro::cmdAcroReaderClick);
    connect(cmdChiudi_, &QPushButton::clicked, this, &QDialog::reject);

    // Must come after every SetMsg call and after the controls have their parent, since it
    // searches the dialog's children for the tags.
    LoadMessStrings(this, state_.messaggi);
    // The size is set before the move because rect() enters the centring: 431 by 212 has its
    // centre at (215, 105), so an available area centred at (959, 539) puts the corner at (744,
    // 434).
    resize(431, 212);
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void FrmAcro::cmdAcroReaderClick()
{
    const QUrl url = DownloadPage(state_.config.codiceLingua, state_.config.downloadIta, state_.config.downloadEng);
    // Without a valid address the user gets a message that names the INI file, where the hosts are
    // configured, and no browser is started.
    if (!url.isValid()) {
        ShowMessage(ErrorTextB(EINVAL, QStringLiteral("No usable download host in ") + state_.fileIni,
                               QStringLiteral("cmdAcroReader_Click"), ModuleKind::Form, QStringLiteral("frmAcro")));
        return;
    }
    QDesktopServices::openUrl(url);  // the outcome is the browser's; the dialog stays open
}

}  // namespace lintor
