#pragma once

namespace runtime {
class Registry;
}

namespace com::vantrel::graphics {

// Registers the effect classes, the labels and the bitmap wrappers, so that scripts can make them by name
// with their constructors' arguments; the displayed ones are made and used through a Handle.
void registerGraphicsClasses(runtime::Registry& registry);

} // namespace com::vantrel::graphics
