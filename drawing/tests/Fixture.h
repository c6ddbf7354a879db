#pragma once
// What the bridge's tests share: the drawing fixture (drawing/tests/support)
// and a plain database with the shipped schemas.

#include "drawing/tests/support/DrawingFixture.h"
#include "platform/db/Database.h"

#include <QDir>

#include <memory>

namespace tavix::test {

// The bridge's own tests add a plain database to the shared fixture.
class BridgeTest : public DrawingTest {
protected:
    // A plain database with the shipped schemas of the model and catalogue tables.
    std::shared_ptr<db::Database> creaDatabase(const QString& name = QStringLiteral("main.db"))
    {
        auto d = db::Database::create(path(name), QString());
        for (const char* f : {"/data/db/models_schema.sql", "/data/db/catalogue_schema.sql"})
            d->executeScript(QString::fromUtf8(leggi(QStringLiteral(TAVIX_SOURCE_DIR) + QLatin1String(f))));
        return d;
    }
};

}  // namespace tavix::test
