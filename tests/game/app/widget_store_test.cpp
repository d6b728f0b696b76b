// Screens name their widget structs alike, each in a file of its own; the store must never hand one screen
// the struct of another.

#include "game/app/widget_store.h"

#include <gtest/gtest.h>

namespace ferrovane::test {

/// The widgets of a second screen, whose struct has the same name in a file of its own.
int& secondScreensCount(WidgetStore& store);

namespace {

struct Widgets {
    int count = 1;
};

TEST(WidgetStore, KeepsApartTheWidgetsOfScreensThatNameTheirStructAlike)
{
    WidgetStore store;
    Widgets& first = store.get<Widgets>();
    first.count = 10;
    int& second = secondScreensCount(store);
    EXPECT_EQ(second, 2);
    EXPECT_NE(&second, &first.count);

    second = 20;
    EXPECT_EQ(&store.get<Widgets>(), &first);
    EXPECT_EQ(first.count, 10);
    EXPECT_EQ(secondScreensCount(store), 20);
}

} // namespace
} // namespace ferrovane::test
