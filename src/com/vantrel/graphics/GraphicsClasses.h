#pragma once

namespace runtime {
class Registry;
}

namespace com::vantrel::graphics {

// Registers the effect classes, so that scripts can make them by name with their constructors' arguments.
void registerGraphicsClasses(runtime::Registry& registry);

} // namespace com::vantrel::graphics
