#pragma once

namespace com::vantrel::utils {

// Build-time switches of the engine; this build defines none.
class BuildDefines {};

} // namespace com::vantrel::utils
