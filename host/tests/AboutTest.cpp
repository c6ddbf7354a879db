// The about box speaks the program's language: its credits come from the
// message files like every other text it shows (the system-information
// button keeps its fixed caption).

#include "host/About.h"

#include "core/Messages.h"
#include "core/VarGlob.h"
#include "tests/support/TestApp.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>

#include <gtest/gtest.h>

namespace tavix {
namespace {

TEST(About, CreditsComeFromTheMessagesOfTheLanguage)
{
    test::app();
    QStringList shown;
    for (const char* lingua : {"TavixIta.msg", "TavixEng.msg"}) {
        SCOPED_TRACE(lingua);
        ASSERT_TRUE(Message_Refresh(QStringLiteral(TAVIX_SOURCE_DIR "/data/messages/") + QLatin1String(lingua)));
        frmAbout about;
        QStringList texts;
        for (QLabel* l : about.findChildren<QLabel*>())
            texts << l->text();
        const QString all = texts.join(u'\n');
        for (int n = 21450; n <= 21460; ++n) {
            EXPECT_NE(Mess(n), QString::number(n)) << n;
            EXPECT_TRUE(all.contains(Mess(n))) << n;
        }
        EXPECT_EQ(ComponentCredits().split(u'\n').size(), 6);
        shown << all;

        about.show();
        QCoreApplication::processEvents();
        const QString dir = QStringLiteral(TAVIX_PROGRAM_DIR "/../screenshots");
        QDir().mkpath(dir);
        EXPECT_TRUE(about.grab().save(dir + QStringLiteral("/about-") + QLatin1String(lingua).left(8) + ".png"));
    }
    // The Italian box holds none of the English credits.
    for (const char* english : {"Enclosures", "technical office", "developers", "free software", "built with",
                                "contributors", "public domain", "tests only"})
        EXPECT_FALSE(shown[0].contains(QLatin1String(english))) << english;
    Glob() = VarGlob{};
}

}  // namespace
}  // namespace tavix
