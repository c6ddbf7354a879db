#pragma once
// The install folder the viewer's tests run on, in a temporary folder:
//   Lintor/zebo.INI                      PATHS, SETTINGS, MESS-FILE, HELP, INTERNET
//   Lintor/Msg/LintorIta.msg             Windows-1252, CRLF
//   Lintor/Msg/LintorEng.msg             UTF-8, LF
//   Lintor/PDF/Ita/TabellaSbarre_Ita.csv Windows-1252, CRLF, nine entries
//   Lintor/PDF/Eng/TabellaSbarre_Eng.csv the same in English
//   Lintor/PDF/*/... documents of a few bytes (one under sub/)
//   Lintor/bin/fakereader                writes each argument on a line of $LINTOR_TEST_OUT
//   Lintor/bin/brokenreader              a script whose interpreter does not exist
// Message boxes are captured instead of shown.

#include "viewer/ErrorBox.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace lintor::test {

class LintorFixture {
public:
    LintorFixture();
    ~LintorFixture();
    LintorFixture(const LintorFixture&) = delete;
    LintorFixture& operator=(const LintorFixture&) = delete;

    const QString& root() const { return root_; }
    QString path(const QString& relative) const { return root_ + u'/' + relative; }

    // zebo.INI edits, one key at a time (keys are unique in the fixture).
    void setKey(const QString& key, const QString& value);
    void removeKey(const QString& key);

    void write(const QString& relative, const QByteArray& bytes) const;
    void remove(const QString& relative) const;

    // Where the fake reader writes its arguments, and what it wrote (waits
    // for the file; empty when nothing came within a few seconds).
    QString readerOutput() const { return temp_.path() + QStringLiteral("/reader.out"); }
    QStringList readerArguments(int waitMs = 5000) const;
    bool readerRan(int waitMs) const;

    QStringList messages;  // the boxes shown, in order

private:
    void writeIni() const;

    QTemporaryDir temp_;
    QString root_;
    QStringList ini_;
    tavix::ErrorPresenter saved_;
    QByteArray savedOut_;
};

// The fixture's tables, for tests that rewrite them.
QByteArray ItalianTable();

}  // namespace lintor::test
