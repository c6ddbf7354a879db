/*
 * Checks that Lista1 leaves element zero out of its size and keeps its records when it grows.
 */
#include "core/VarGlob.h"

#include <gtest/gtest.h>

using tavix::Lista1;

TEST(Lista1, KeepsElementZeroEmptyAndRecordsFromOne)
{
    Lista1<int> l;
    EXPECT_EQ(l.size(), 0);
    l.resize(3);
    l[1] = 10;
    l[3] = 30;
    l.resize(5);
    EXPECT_EQ(l.size(), 5);
    EXPECT_EQ(l[0], 0);
    EXPECT_EQ(l[1], 10);
    EXPECT_EQ(l[3], 30);
    l.clear();
    EXPECT_EQ(l.size(), 0);
}
