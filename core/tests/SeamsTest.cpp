// The seam registry. Invariants: an installed replacement is what the
// program reaches through the slot; installing hands back the previous one;
// ResetSeams() leaves every slot built so far empty, whichever layer or
// scope built it.

#include "core/Seams.h"

#include "core/Errors.h"

#include <QString>

#include <functional>

#include <gtest/gtest.h>

namespace tavix {
namespace {

TEST(Seams, InstallHandsBackThePreviousAndResetEmptiesEverySlot)
{
    static Seam<std::function<int()>> a;
    static Seam<std::function<QString()>> slotB;  // slots live for the whole process
    Seam<std::function<QString()>>* b = &slotB;
    EXPECT_FALSE(a);
    EXPECT_FALSE(a.install([] { return 1; }));
    EXPECT_EQ(a.get()(), 1);
    const auto previous = a.install([] { return 2; });
    ASSERT_TRUE(previous);
    EXPECT_EQ(previous(), 1);
    EXPECT_EQ(a.get()(), 2);
    b->install([] { return QStringLiteral("b"); });

    QString shown;
    SetErrorPresenter([&shown](const QString& t) { shown = t; });
    ShowError(QStringLiteral("captured"));
    EXPECT_EQ(shown, QStringLiteral("captured"));

    ResetSeams();
    EXPECT_FALSE(a);
    EXPECT_FALSE(*b);
    EXPECT_FALSE(SetErrorPresenter({}));  // the error box's slot was emptied too
}

}  // namespace
}  // namespace tavix
