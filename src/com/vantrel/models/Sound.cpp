#include "com/vantrel/models/Sound.h"

namespace com::vantrel::models {

Sound::Sound(int ID, std::string name, bool streaming, bool looping, double panning, double volume,
             const std::string& /*type*/, int atlasID)
    : Resource(ID, std::move(name), atlasID), streaming(streaming), looping(looping), panning(panning),
      volume(volume) {}

} // namespace com::vantrel::models
