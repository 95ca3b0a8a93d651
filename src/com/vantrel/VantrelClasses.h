#pragma once

namespace runtime {
class Registry;
}

namespace com::vantrel {

// Registers the engine's classes that scripts can name; start-up calls it once, before anything else.
void registerVantrelClasses(runtime::Registry& registry);

} // namespace com::vantrel
