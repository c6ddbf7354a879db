/*
 * Builds a complete install folder for one test and removes it afterwards. The constructor writes
 * the files under root_, then points LINTOR_TEST_OUT at readerOutput() and diverts error boxes
 * into messages; the destructor puts both settings back. ini_ is the master copy of zebo.INI:
 * setKey and removeKey change it and rewrite the whole file, so an edit counts only for code that
 * reads the file afterwards. A reader run is seen through the file the fake reader leaves, which
 * readerRan polls and readerArguments splits.
 */
#include "viewer/tests/LintorFixture.h"

#include "platform/settings/TextCodec.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace lintor::test {

namespace {

// The last line gets a CRLF too: {"a", "b"} becomes "a\r\nb\r\n", and an empty entry stays as a
// blank line.
QByteArray cp1252Crlf(const QStringList& lines)
{
    return tavix::settings::EncodeWindows1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// Each text follows its five-digit number without a separator. The window tests compare several of
// these word for word, so change both together. Number 10 is two literals joined into one entry,
// hence no comma between them.
const QStringList kItalianMessages = {
    "; Lintor - testi in italiano",
    "00001Sistema Voltaris",
    "00002Tabella delle sbarre non trovata:",
    "00003Condotto sbarre",
    "00004Corrente",
    "00005Selezionare il documento da visualizzare",
    "00006&Chiudi",
    "00007Per la visualizzazione dei documenti occorre un lettore PDF (ad esempio Acrobat Reader).",
    "00008Potete installarlo dal CD di installazione di Celerix oppure scaricarlo gratuitamente con il pulsante.",
    "00009Attenzione! Prima di installare il lettore chiudere Celerix.",
    "00010Per ordinare il codice ZEBO andare in Catalogo/Distinta Materiale ed anteporre il prefisso VR al codice "
    "numerico",
    "00011Documento non trovato:",
};

const QStringList kEnglishMessages = {
    "; Lintor - English texts",
    "00001Voltaris system",
    "00002Busbar table not found:",
    "00003Busbar trunking",
    "00004Current",
    "00005Select the document to view",
    "00006&Close",
    "00007To view the documents a PDF reader is needed (for example Acrobat Reader).",
    "00008You can install it from the Celerix CD or download it free of charge with the button.",
    "00009Warning! Close Celerix before installing the reader.",
    "00010To order the ZEBO code go to Catalogue/Bill of Materials and put the prefix VR before the numeric code",
    "00011Document not found:",
};

// The first entry is the heading line, so entry n + 1 is grid row n: the blank line is row 5, the
// missing document row 7. Tests address rows by these numbers and also check the row count.
const QStringList kItalianTable = {
    "Descrizione;Corrente nominale;Documento;Profilo",
    "Condotto sbarre in alluminio \u2013 630 A;630 A;Scheda630.pdf;RETT",
    "Condotto sbarre in rame 1250 A;1250 A;Scheda1250.pdf;T2_1250",
    "Condotto sbarre in rame 1600 A;1600 A;Scheda 1600 \"B\".pdf;t2_1600",
    "Condotto sbarre 2500 A;2500 A;sub\\Scheda2500.pdf;T3",
    "Solo testo;senza profilo;SoloTesto.pdf",
    "",
    "Sei campi;x;Scheda630.pdf;RETT;extra;extra",
    "Documento assente;x;Assente.pdf;",
    "Citt\u00E0 \u2013 perch\u00E9;\u00E0 \u00E8 \u00E9;Scheda630.pdf;",
};

const QStringList kEnglishTable = {
    "Description;Rated current;Document;Profile",
    "Aluminium busbar trunking \u2013 630 A;630 A;Sheet630.pdf;RETT",
    "Copper busbar trunking 1250 A;1250 A;Sheet1250.pdf;T2_1250",
    "Copper busbar trunking 1600 A;1600 A;Sheet 1600 \"B\".pdf;t2_1600",
    "Busbar trunking 2500 A;2500 A;sub\\Sheet2500.pdf;T3",
    "Text only;no profile;TextOnly.pdf",
    "",
    "Six fields;x;Sheet630.pdf;RETT;extra;extra",
    "Missing document;x;Missing.pdf;",
    "City \u2013 why;\u00E0 \u00E8 \u00E9;Sheet630.pdf;",
};

}  // namespace

QByteArray ItalianTable()
{
    return cp1252Crlf(kItalianTable);
}

LintorFixture::LintorFixture()
{
    // Set first, because path(), write() and the PDF_READER line build on it. The reader's output
    // goes beside this folder, not into it.
    root_ = temp_.path() + QStringLiteral("/Lintor");
    ini_ = QStringList{
        "; Lintor",
        "[PATHS]",
        "PROGETTI=\\Progetti",
        "PATH_MESSAGES=\\Msg",
        "PDF_READER=" + root_ + "/bin/fakereader",
        "[SETTINGS]",
        "Lingua=1",
        "DOWNLOAD_ITA=lettore.example",
        "DOWNLOAD_ENG=reader.example",
        "[MESS-FILE]",
        "VLTS_ITA=LintorIta.msg",
        "VLTS_ENG=LintorEng.msg",
        "[HELP]",
        "HLP_ITA=LintorIta.html",
        "HLP_ENG=LintorEng.html",
        "[INTERNET]",
        "ZEBO=ufficio.tecnico@zebo.example",
    };
    writeIni();
    write(QStringLiteral("Msg/LintorIta.msg"), cp1252Crlf(kItalianMessages));
    write(QStringLiteral("Msg/LintorEng.msg"), (kEnglishMessages.join(u'\n') + u'\n').toUtf8());
    write(QStringLiteral("PDF/Ita/TabellaSbarre_Ita.csv"), ItalianTable());
    write(QStringLiteral("PDF/Eng/TabellaSbarre_Eng.csv"), cp1252Crlf(kEnglishTable));
    for (const char* doc :
         {"PDF/Ita/Scheda630.pdf", "PDF/Ita/Scheda1250.pdf", "PDF/Ita/Scheda 1600 \"B\".pdf", "PDF/Ita/SoloTesto.pdf",
          "PDF/Ita/sub/Scheda2500.pdf", "PDF/Eng/Sheet630.pdf", "PDF/Eng/Sheet1250.pdf", "PDF/Eng/Sheet 1600 \"B\".pdf",
          "PDF/Eng/TextOnly.pdf", "PDF/Eng/sub/Sheet2500.pdf"})
        write(QString::fromUtf8(doc), "%PDF-1.4 sample\n");
    // printf repeats its format for each argument, and the quoted "$@" keeps blanks inside one, so
    // "a b" and "c" give two lines.
    write(QStringLiteral("bin/fakereader"), "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$LINTOR_TEST_OUT\"\n");
    write(QStringLiteral("bin/brokenreader"), "#!/nonexistent/sh\nexit 0\n");
    // write() does not make files executable, and a reader has to be before it can be started.
    for (const char* script : {"bin/fakereader", "bin/brokenreader"})
        QFile::setPermissions(path(QString::fromUtf8(script)), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                   | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                                   | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                                   | QFileDevice::ExeOther);

    // Null means the variable was not set, which the destructor tells apart from set but empty.
    savedOut_ = qgetenv("LINTOR_TEST_OUT");
    qputenv("LINTOR_TEST_OUT", readerOutput().toLocal8Bit());
    saved_ = tavix::SetErrorPresenter([this](const QString& text) { messages << text; });
}

LintorFixture::~LintorFixture()
{
    // The presenter captures this, so it has to be replaced before messages is destroyed.
    tavix::SetErrorPresenter(saved_);
    if (savedOut_.isNull())
        qunsetenv("LINTOR_TEST_OUT");
    else
        qputenv("LINTOR_TEST_OUT", savedOut_);
}

void LintorFixture::write(const QString& relative, const QByteArray& bytes) const
{
    const QString file = path(relative);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

void LintorFixture::remove(const QString& relative) const
{
    QFile::remove(path(relative));
}

void LintorFixture::writeIni() const
{
    write(QStringLiteral("zebo.INI"), (ini_.join(u'\n') + u'\n').toUtf8());
}

// Replaces the first line that starts with "key=", whatever its section: setKey("Lingua", "2")
// turns "Lingua=1" into "Lingua=2". A key that is absent or was removed is not added, and the file
// stays as it was.
void LintorFixture::setKey(const QString& key, const QString& value)
{
    for (QString& line : ini_) {
        if (line.startsWith(key + u'=')) {
            line = key + u'=' + value;
            writeIni();
            return;
        }
    }
}

// Takes the line out altogether, while setKey with an empty value leaves "key=" behind.
void LintorFixture::removeKey(const QString& key)
{
    ini_.removeIf([&key](const QString& line) { return line.startsWith(key + u'='); });
    writeIni();
}

// The shell creates the output file before printf fills it, so the file counts only once it ends
// in a newline. Even with waitMs 0 it is looked at once.
bool LintorFixture::readerRan(int waitMs) const
{
    const QDeadlineTimer deadline(waitMs);
    do {
        QFile f(readerOutput());
        if (f.open(QIODevice::ReadOnly) && f.readAll().endsWith('\n'))
            return true;
        QThread::msleep(20);
    } while (!deadline.hasExpired());
    return false;
}

QStringList LintorFixture::readerArguments(int waitMs) const
{
    if (!readerRan(waitMs))
        return {};
    QFile f(readerOutput());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromLocal8Bit(f.readAll());
    // Without this the final newline would add an empty argument: "a\nb\n" must give just a and b.
    text.chop(1);
    return text.split(u'\n');
}

}  // namespace lintor::test
