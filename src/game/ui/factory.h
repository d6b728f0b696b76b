#pragma once

#include "host/module.h"

namespace ferrovane {

/// A bare widget, which has no nodes yet; null for a class that is none of the UI's.
ModuleObject* createUiObject(int classNumber);

/// Passes over null, and over a class that is none of the UI's.
void destroyUiObject(int classNumber, ModuleObject* object);

} // namespace ferrovane
