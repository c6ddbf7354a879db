/*
 * Stateless helpers for strings, paths and reals.
 */
#include "core/Utilities.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace tavix {

QString AsciiZ(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

void SwapD(double& a, double& b)
{
    std::swap(a, b);
}

bool ExistFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    // Opening the file is the readability test; f's destructor closes it again.
    QFile f(path);
    return f.open(QIODevice::ReadOnly);
}

QString EstraiNomeFile(const QString& path)
{
    // lastIndexOf gives -1 when absent, so max takes the later separator: "C:\a/b.txt" gives 4,
    // hence "b.txt".
    qsizetype sep = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    if (sep < 0)
        sep = path.lastIndexOf(u':');
    return sep < 0 ? path : path.mid(sep + 1);
}

}  // namespace tavix
