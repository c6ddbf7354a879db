/*
 * Checks that settings written through one SettingsStore can be read by another on the same
 * folder, with a file for each application. Values go in by application, section and key, and the
 * test destroys the first store before the second one reads. The other tests cover the default
 * folder, the path built for an application, and a root that cannot be written.
 */
#include "platform/settings/SettingsStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using tavix::settings::SettingsStore;

// The values are picked to strain the file format: accented key names, an ampersand, a comma, a
// backslash and an empty string.
TEST(SettingsStore, RoundTripsPerApplication)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        SettingsStore store(dir.path());
        // Nothing is stored yet, so the default comes back.
        EXPECT_EQ(store.get("Tavix", "Corrente", "Lingua", "1"), "1");
        EXPECT_TRUE(store.set("Tavix", "Corrente", "Lingua", "2"));
        EXPECT_TRUE(store.set("Tavix", "Settings", "MainWidth", "12000"));
        EXPECT_TRUE(
            store.set("Zebo-Kelvo", "Secure", QStringLiteral("Societ\u00E0"), QStringLiteral("Rossi & C. S.p.A.")));
        EXPECT_TRUE(store.set("Zebo-Kelvo", "Secure", QStringLiteral("Citt\u00E0"), QStringLiteral("Forl\u00EC")));
        EXPECT_TRUE(store.set("Zebo-Kelvo", "Secure", "Indirizzo", "Via Roma 1, C:\\x"));
        EXPECT_TRUE(store.set("Zebo-Kelvo", "Secure", "Fax", ""));
    }
    // A fresh store on the same folder reads what the first one wrote.
    SettingsStore store(dir.path());
    EXPECT_EQ(store.get("Tavix", "Corrente", "Lingua", "1"), "2");
    EXPECT_EQ(store.get("Tavix", "Settings", "MainWidth", "0"), "12000");
    EXPECT_EQ(store.get("Zebo-Kelvo", "Secure", QStringLiteral("Societ\u00E0")), QStringLiteral("Rossi & C. S.p.A."));
    EXPECT_EQ(store.get("Zebo-Kelvo", "Secure", QStringLiteral("Citt\u00E0")), QStringLiteral("Forl\u00EC"));
    EXPECT_EQ(store.get("Zebo-Kelvo", "Secure", "Indirizzo"), "Via Roma 1, C:\\x");
    EXPECT_EQ(store.get("Zebo-Kelvo", "Secure", "Fax", "default"), "");  // stored empty, not missing
    EXPECT_EQ(store.get("Zebo-Kelvo", "Secure", "Nome", "default"), "default");
    // Applications keep separate files, and the sections do not mix.
    EXPECT_TRUE(QFile::exists(dir.filePath("Tavix/Tavix.ini")));
    EXPECT_TRUE(QFile::exists(dir.filePath("Zebo-Kelvo/Zebo-Kelvo.ini")));
    // "Secure" and "Fax" exist for Zebo-Kelvo only; asked of Tavix they give the default.
    EXPECT_EQ(store.get("Tavix", "Secure", "Fax", "none"), "none");
}

TEST(SettingsStore, DefaultRootIsTheUserConfigFolder)
{
    EXPECT_EQ(SettingsStore().root(), SettingsStore::userConfigRoot());
    // Only the end of the path is compared, so what a platform may put before "/x" does not
    // matter.
    EXPECT_TRUE(SettingsStore("/x").filePath("Tavix").endsWith("/x/Tavix/Tavix.ini"));
}

// The root is an ordinary file, so no application folder can be made inside it: set() reports
// false and get() still answers with the default.
TEST(SettingsStore, UnwritableRootFails)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsStore store(dir.filePath("file"));  // a file where the folder should be
    EXPECT_FALSE(store.set("Tavix", "Tip", "GiaVisto", "1"));
    EXPECT_EQ(store.get("Tavix", "Tip", "GiaVisto", "0"), "0");
}
