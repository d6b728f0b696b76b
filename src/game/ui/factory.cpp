#include "game/ui/factory.h"

#include "game/ui/button.h"
#include "game/ui/checkbox.h"
#include "game/ui/edit_box.h"
#include "game/ui/image.h"
#include "game/ui/label.h"
#include "game/ui/progress_bar.h"
#include "game/ui/scrollbar.h"

#include <algorithm>

namespace ferrovane {
namespace {

struct UiClass {
    ClassId id;
    ModuleObject* (*create)();
};

template <typename Widget>
constexpr UiClass kClassOf{Widget::kClassId, []() -> ModuleObject* { return new (std::nothrow) Widget; }};

constexpr std::array kUiClasses{kClassOf<UiElement>,     kClassOf<UiLabel>,  kClassOf<UiButton>,
                                kClassOf<UiScrollbar>,   kClassOf<UiImage>,  kClassOf<UiCheckbox>,
                                kClassOf<UiProgressBar>, kClassOf<UiEditBox>};

const UiClass* findUiClass(int classNumber)
{
    const auto found = std::ranges::find(kUiClasses, toClassId(classNumber), &UiClass::id);
    return found != kUiClasses.end() ? &*found : nullptr;
}

} // namespace

ModuleObject* createUiObject(int classNumber)
{
    const UiClass* uiClass = findUiClass(classNumber);
    return uiClass ? uiClass->create() : nullptr;
}

void destroyUiObject(int classNumber, ModuleObject* object)
{
    if (object && findUiClass(classNumber))
        object->destroy();
}

} // namespace ferrovane
