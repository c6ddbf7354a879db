/*
 * Edits the sender's data and the job data of a document in one modal dialog. Form_Load copies the
 * shared strings into the boxes, each user change raises a flag for the sender or the job, and OK
 * copies the boxes back. The flags then decide whether to offer storing the sender, whether the
 * document counts as modified, and whether Annulla asks first. Boxes and strings are paired by
 * position, so casella() calls must follow the order of CampiGenerali.
 */
#include "battery/dispatch/frmDatigen.h"

#include "battery/dispatch/DialogWidgets.h"
#include "battery/dispatch/DispatchRules.h"
#include "core/Errors.h"
#include "core/Inizializzazioni.h"
#include "core/Messages.h"
#include "core/VarGlob.h"
#include "host/MessageBoxes.h"
#include "numeric_entry/MyText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cerrno>

namespace tavix::dispatch {

namespace {

QLabel* etichetta(QWidget* parent, const char* nome, int numero)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromUtf8(nome));
    SetMsg(l, numero);
    return l;
}

}  // namespace

// The job data and the modified flag belong to the caller and are changed on OK, so both must
// outlive the dialog.
frmDatigen::frmDatigen(DatiLavoro& datiLavoro, bool& documentoModificato, const settings::SettingsStore& store,
                       QWidget* parent)
    : QDialog(parent), lavoro_(datiLavoro), modificato_(documentoModificato), store_(store)
{
    setObjectName(QStringLiteral("frmDatigen"));
    SetMsg(this, 3);

    // In the order of the shared strings (CampiGenerali).
    txtNome = casella("txtNome", true);
    txtCognome = casella("txtCognome", true);
    txtSocieta = casella("txtSocieta", true);
    txtIndirizzo = casella("txtIndirizzo", true);
    txtCAP = casella("txtCAP", true);
    txtCitta = casella("txtCitt\xC3\xA0", true);
    txtProv = casella("txtProv", true);
    txtStato = casella("txtStato", true);
    txtTel = casella("txtTel", true);
    txtFax = casella("txtFax", true);
    txtMail = casella("txtMail", true);
    // From here false marks the job's boxes: their changes do not lead to the question about
    // storing the sender.
    txtData = casella("txtData", false);
    txtRif = casella("txtRif", false);
    txtCommessa = casella("txtCommessa", false);
    txtRifZebo = casella("txtRifZebo", false);
    txtNote = new QPlainTextEdit(this);
    txtNote->setObjectName(QStringLiteral("txtNote"));
    // Tab moves on to the next field instead of typing a tab into the notes.
    txtNote->setTabChangesFocus(true);
    txtNote->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Keys typed here go to the text box first, so Esc has to be caught by eventFilter.
    txtNote->installEventFilter(this);
    // The signal also fires when Form_Load fills the box, hence the caricamento_ test.
    connect(txtNote, &QPlainTextEdit::textChanged, this, [this] {
        if (!caricamento_)
            modificato(false);
    });

    QHBoxLayout* pulsanti = RigaOkAnnulla(this, cmdOk, cmdAnnulla);
    connect(cmdOk, &QPushButton::clicked, this, &frmDatigen::cmdOk_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmDatigen::cmdAnnulla_Click);

    // The sender on top: one row each, postcode, town and province on one
    // row, telephone and fax on one row.
    auto* mittente = new QGridLayout;
    // The label takes column 0 and the field starts at column 1. The default span of 5 reaches
    // column 5; rows 4 and 6 pass 1 to leave room for more fields.
    auto riga = [&](int r, const char* nome, int numero, QWidget* w, int span = 5) {
        mittente->addWidget(etichetta(this, nome, numero), r, 0);
        mittente->addWidget(w, r, 1, 1, span);
    };
    riga(0, "Label1_0", 10003, txtNome);
    riga(1, "Label1_1", 10004, txtCognome);
    riga(2, "Label1_2", 10005, txtSocieta);
    riga(3, "Label1_3", 10006, txtIndirizzo);
    riga(4, "Label1_4", 10007, txtCAP, 1);
    mittente->addWidget(etichetta(this, "Label1_5", 10008), 4, 2);
    mittente->addWidget(txtCitta, 4, 3);
    mittente->addWidget(etichetta(this, "Label1_11", 10022), 4, 4);
    mittente->addWidget(txtProv, 4, 5);
    riga(5, "Label1_6", 10009, txtStato);
    riga(6, "Label1_7", 10010, txtTel, 1);
    mittente->addWidget(etichetta(this, "Label1_8", 10011), 6, 2);
    mittente->addWidget(txtFax, 6, 3, 1, 3);
    riga(7, "Label1_9", 10012, txtMail);
    mittente->setColumnStretch(1, 2);
    mittente->setColumnStretch(3, 3);
    mittente->setColumnStretch(5, 1);

    // This local is the grid of the job's boxes, not the job data, which is lavoro_.
    auto* lavoro = new QGridLayout;
    lavoro->addWidget(etichetta(this, "lblCliente", 199), 0, 0);
    lavoro->addWidget(txtData, 0, 1);
    lavoro->addWidget(etichetta(this, "lblImpianto", 200), 1, 0);
    lavoro->addWidget(txtRif, 1, 1);
    lavoro->addWidget(etichetta(this, "Label3", 201), 2, 0);
    lavoro->addWidget(txtCommessa, 2, 1);
    lavoro->addWidget(etichetta(this, "Label2", 202), 3, 0);
    lavoro->addWidget(txtRifZebo, 3, 1);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(mittente);
    lay->addWidget(Separatore(this));
    lay->addLayout(lavoro);
    lay->addWidget(etichetta(this, "Label4", 203));
    lay->addWidget(txtNote);
    lay->addWidget(Separatore(this));
    lay->addLayout(pulsanti);
    txtNote->setFixedHeight(90);
    resize(520, sizeHint().height());

    // The date first, then the job, then the sender.
    QWidget* ordine[] = {txtData,    txtRif,     txtCommessa,  txtRifZebo, txtNote,  txtNome,
                         txtCognome, txtSocieta, txtIndirizzo, txtCAP,     txtCitta, txtProv,
                         txtStato,   txtTel,     txtFax,       txtMail,    cmdOk,    cmdAnnulla};
    // Each call links one widget to the one before it, so the loop starts at 1.
    for (size_t i = 1; i < std::size(ordine); ++i)
        setTabOrder(ordine[i - 1], ordine[i]);
}

// Creates a text box, ties its changes to the sender's or the job's flag, and records it in
// caselle_. The constructor calls it once per box.
kelvo::MyText* frmDatigen::casella(const char* nome, bool mittente)
{
    auto* t = new kelvo::MyText(this);
    // One name holds a letter outside ASCII, so the bytes are read as UTF-8.
    t->setObjectName(QString::fromUtf8(nome));
    // Every key press counts as a change (Esc excepted), and so does any
    // other change the user makes: paste or cut with the mouse, drop.
    connect(t, &kelvo::MyText::KeyPress, this, [this, mittente](int& k) {
        if (k != 27)
            modificato(mittente);
    });
    connect(t, &kelvo::MyText::Change, this, [this, mittente] {
        if (!caricamento_)
            modificato(mittente);
    });
    // The counter gives the box its index, which Form_Load and cmdOk_Click use to find its string.
    caselle_[static_cast<size_t>(nCaselle_++)] = t;
    return t;
}

// Only raises a flag. Typing the old text back does not lower it; Form_Load does that.
void frmDatigen::modificato(bool mittente)
{
    (mittente ? datiUtenteModificati_ : datiCommessaModificati_) = true;
}

bool frmDatigen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtNote && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Escape) {
            cmdAnnulla_Click();
            // The event ends here; passed on, the same Esc could reach keyPressEvent and ask a
            // second time.
            return true;
        }
        // Keys without text, such as the arrows, change nothing and do not count.
        if (!k->text().isEmpty())
            modificato(false);
    }
    return QDialog::eventFilter(watched, event);
}

void frmDatigen::Form_Load()
{
    LoadMessStrings(this);
    // Held while the boxes are filled, so that setText and setPlainText do not pass for changes by
    // the user.
    caricamento_ = true;
    // Gives pointers to the strings themselves: the boxes use the first ones by index, the notes
    // use 15.
    const auto campi = CampiGenerali(Glob().Mittente, lavoro_);
    for (size_t i = 0; i < caselle_.size(); ++i)
        caselle_[i]->setText(*campi[i]);
    txtNote->setPlainText(*campi[15]);
    caricamento_ = false;
    datiCommessaModificati_ = false;
    datiUtenteModificati_ = false;
    // Stays false unless OK succeeds, so the close box also counts as not confirmed.
    risposta_ = false;
    txtData->setFocus();
}

// Refills the boxes at each showing, so edits abandoned earlier do not come back.
int frmDatigen::exec()
{
    Form_Load();
    return QDialog::exec();
}

void frmDatigen::keyPressEvent(QKeyEvent* event)
{
    // Esc is the Annulla button; the close box closes without asking.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // QDialog would close on Esc at once; this way the question about changes comes first.
        cmdAnnulla_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Both checks come before the copy, so a refused OK leaves the shared data and the document
// untouched.
void frmDatigen::cmdOk_Click()
{
    if (DataObbligatoria && !DataValida(txtData->text())) {
        ui::MsgBox(this, QMessageBox::Information, Mess(204));
        txtData->setFocus();
        return;
    }
    // The company is required even when the date is not; blanks alone count as empty.
    if (txtSocieta->text().trimmed().isEmpty()) {
        ui::MsgBox(this, QMessageBox::Information, Mess(240));
        txtSocieta->setFocus();
        return;
    }
    VarGlob& g = Glob();
    // Writing through these pointers changes the sender's data in Glob() and the document's job
    // data directly.
    const auto campi = CampiGenerali(g.Mittente, lavoro_);
    for (size_t i = 0; i < caselle_.size(); ++i)
        *campi[i] = caselle_[i]->text();
    *campi[15] = txtNote->toPlainText();

    // Changes to the job alone bring no question. Answering No skips the store, but the new values
    // stay in memory.
    if (datiUtenteModificati_
        && ui::MsgBox(this, QMessageBox::Question, Mess(205), QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
        // The values hold for the run even when they cannot be kept.
        errno = 0;
        QString file;
        // errno was zeroed just before, so a value found now dates from this write. If the write
        // fails without setting it, the box shows EIO rather than 0.
        if (!ScriveDatiMittente(store_, g.Mittente, &file))
            ShowError(ErrorTextA(QStringLiteral("frmDatigen.cmdOk_Click"), errno != 0 ? errno : EIO, file));
    }
    // Only ever set to true: a document already marked as changed stays marked when nothing was
    // edited here.
    if (datiUtenteModificati_ || datiCommessaModificati_)
        modificato_ = true;
    risposta_ = true;
    accept();
}

// Nothing has to be restored, as the boxes are copied back only on OK.
void frmDatigen::cmdAnnulla_Click()
{
    // Unchanged data close without a question; any answer but Yes keeps the dialog open with the
    // edits.
    if ((datiUtenteModificati_ || datiCommessaModificati_)
        && ui::MsgBox(this, QMessageBox::Question, Mess(102), QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    risposta_ = false;
    reject();
}

}  // namespace tavix::dispatch
