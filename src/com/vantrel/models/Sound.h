#pragma once

#include "com/vantrel/models/Resource.h"

namespace com::vantrel::models {

// A sound resource; its loading and playback come with the resource classes.
class Sound : public Resource {
public:
    using Resource::Resource;
};

} // namespace com::vantrel::models
