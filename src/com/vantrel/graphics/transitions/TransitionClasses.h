#pragma once

namespace runtime {
class Registry;
}

namespace com::vantrel::graphics::transitions {

// Registers the transition classes under their full names, with their reflective constructors, their
// plain fields and their constants; the display objects they are given arrive as handles.
void registerTransitionClasses(runtime::Registry& registry);

} // namespace com::vantrel::graphics::transitions
