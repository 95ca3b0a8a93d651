#pragma once

#include "com/vantrel/models/Resource.h"

#include <string>

namespace com::vantrel::models {

// Stand-in: a sound resource as the data registry tells it apart; playing comes with the sound channels.
class Sound : public Resource {
public:
    // The type text is not kept: the extension is always "ogg".
    Sound(int ID, std::string name, bool streaming, bool looping, double panning, double volume,
          const std::string& type, int atlasID);

    bool streaming;
    bool looping;
    double panning;
    double volume;
    std::string ext = "ogg";
};

} // namespace com::vantrel::models
