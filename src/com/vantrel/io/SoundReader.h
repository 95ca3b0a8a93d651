#pragma once

#include "com/vantrel/io/AbstractReader.h"

namespace com::vantrel::io {

// A JomMusic becomes a Sound, its pan and volume unscaled.
class SoundReader : public AbstractReader {
public:
    bool accepts(const std::string& typeName) const override;
    std::shared_ptr<models::Resource> read(::jom::core::JomObject& record) const override;
};

} // namespace com::vantrel::io
