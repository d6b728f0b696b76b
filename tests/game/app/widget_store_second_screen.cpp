// The other half of the widget store's test: a struct named as in the test's own file.

#include "game/app/widget_store.h"

namespace ferrovane::test {
namespace {

struct Widgets {
    int count = 2;
};

} // namespace

int& secondScreensCount(WidgetStore& store)
{
    return store.get<Widgets>().count;
}

} // namespace ferrovane::test
