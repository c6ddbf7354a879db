#include "host/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstring>
#include <memory>

namespace tavix {

namespace {

// Qt names a file's kind ("Folder", "Drive") in a context that its
// translations do not hold yet; they hold the same texts under the file
// dialog's older context, which this asks instead.
class FileKinds : public QTranslator {
public:
    explicit FileKinds(const QTranslator& qt) : qt_(qt) {}

    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        if (!context || std::strcmp(context, "QAbstractFileIconProvider") != 0)
            return QString();
        return qt_.translate("QFileDialog", source, disambiguation, n);
    }

    bool isEmpty() const override { return false; }

private:
    const QTranslator& qt_;
};

struct Installed {
    std::unique_ptr<QTranslator> qt;
    std::unique_ptr<FileKinds> kinds;
};

Installed& installed()
{
    static Installed t;
    return t;
}

}  // namespace

QLocale ProgramLocale(int codiceLingua, const QLocale& system)
{
    const QLocale::Language language = codiceLingua == 2 ? QLocale::English : QLocale::Italian;
    if (system.language() == language)
        return QLocale(language, system.territory());
    return codiceLingua == 2 ? QLocale(QLocale::English, QLocale::UnitedKingdom)
                             : QLocale(QLocale::Italian, QLocale::Italy);
}

bool InstallQtTranslations(int codiceLingua)
{
    Installed& current = installed();
    if (current.kinds)
        QCoreApplication::removeTranslator(current.kinds.get());
    if (current.qt)
        QCoreApplication::removeTranslator(current.qt.get());
    current.kinds.reset();
    current.qt.reset();

    const QLocale locale = ProgramLocale(codiceLingua);
    QLocale::setDefault(locale);
    auto qt = std::make_unique<QTranslator>();
    // qt_<language> loads qtbase_<language> and the other modules' files it names.
    if (!qt->load(locale, QStringLiteral("qt"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(qt.get());
    current.qt = std::move(qt);
    current.kinds = std::make_unique<FileKinds>(*current.qt);
    QCoreApplication::installTranslator(current.kinds.get());
    return true;
}

}  // namespace tavix
