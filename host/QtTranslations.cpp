#include "host/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace tavix {

namespace {

std::unique_ptr<QTranslator>& installed()
{
    static std::unique_ptr<QTranslator> t;
    return t;
}

} // namespace

bool InstallQtTranslations(int codiceLingua)
{
    auto& current = installed();
    if (current) {
        QCoreApplication::removeTranslator(current.get());
        current.reset();
    }
    if (codiceLingua == 2)
        return true;
    auto t = std::make_unique<QTranslator>();
    // qt_it loads qtbase_it and the other modules' files it names.
    if (!t->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qt"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(t.get());
    current = std::move(t);
    return true;
}

} // namespace tavix
