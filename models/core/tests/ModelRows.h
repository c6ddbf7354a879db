#pragma once
// The rows of the three model tables of a database as text, one line a row
// in stored order ("Modelli|v1|v2…"), for tests that compare a database
// before and after a change.

#include "platform/db/Database.h"

#include <QString>
#include <QTextStream>

#include <utility>

namespace tavix::test {

struct RigheDaMostrare {
    bool tipi = false;       // each value as "kind:value"
    bool personali = false;  // only the user's models (IDs from 100000)
};

inline QString RigheModelli(db::Database& d, RigheDaMostrare come = {})
{
    QString out;
    QTextStream s(&out);
    for (const auto& [t, col] : {std::pair{"Modelli", "ID"}, {"Modelli_eng", "ID"}, {"GraficaModelli", "IDmodello"}}) {
        const QString filtro =
            come.personali ? QStringLiteral(" WHERE %1 >= 100000").arg(QLatin1String(col)) : QString();
        auto rs = d.openRecordset(QStringLiteral("SELECT * FROM %1%2 ORDER BY rowid").arg(QLatin1String(t), filtro));
        for (; !rs->eof(); rs->moveNext()) {
            s << t;
            for (int i = 0; i < rs->fieldCount(); ++i) {
                s << '|';
                if (come.tipi)
                    s << static_cast<int>(rs->field(i).type()) << ':';
                s << rs->field(i).textOrEmpty();
            }
            s << '\n';
        }
    }
    return out;
}

}  // namespace tavix::test
