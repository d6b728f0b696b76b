#pragma once

#include "host/module.h"

namespace ferrovane {

/// A new emitter or affector; null for any other class.
NodeInstance* createNodeInstance(ClassId id);

/// Passes over null, and an object whose class is no emitter or affector.
void destroyNodeInstance(ClassId id, ModuleObject* object);

/// Null also for the weather emitter, which is never kept in a package.
NodeDescriptor* createNodeDescriptor(ClassId id);

} // namespace ferrovane
