#pragma once
// A main database built from the shipped catalogue files in a temporary
// folder, with the program's Italian messages loaded, for the catalogue
// tests, over the drawing fixture.

#include "core/GeometriaPannello.h"
#include "core/Messages.h"
#include "core/VarGlob.h"
#include "drawing/tests/support/DrawingFixture.h"
#include "platform/db/Database.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavix::panel::test {

inline QString readSource(const char* relative)
{
    QFile f(QStringLiteral(TAVIX_SOURCE_DIR "/") + QLatin1String(relative));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

class CatalogueFixture : public tavix::test::DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(dir_.isValid());
        db_ = db::Database::create(dir_.filePath(QStringLiteral("cat.db")), QString());
        for (const char* f : {"data/db/models_schema.sql", "data/db/catalogue_schema.sql", "data/db/catalogue_data.sql",
                              "data/db/lines_data.sql"}) {
            const QString sql = readSource(f);
            ASSERT_FALSE(sql.isEmpty()) << f;
            db_->executeScript(sql);
        }
        Glob().DbPrincipale = db_;
        Message_Refresh(QStringLiteral(TAVIX_SOURCE_DIR "/data/messages/TavixIta.msg"));
    }
    void TearDown() override
    {
        DrawingTest::TearDown();
        db_.reset();
    }

    db::Database& db() { return *db_; }

    QTemporaryDir dir_;
    std::shared_ptr<db::Database> db_;
    // The cabinet and panel the catalogue opens on (an empty drawing's).
    GeometriaPannello attuale;
};

}  // namespace tavix::panel::test
