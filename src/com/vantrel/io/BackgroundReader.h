#pragma once

#include "com/vantrel/io/AbstractReader.h"

namespace com::vantrel::io {

// A JomBackground becomes an ImageBackground, or a ScrollingBackground when either speed is not 0.
class BackgroundReader : public AbstractReader {
public:
    bool accepts(const std::string& typeName) const override;
    std::shared_ptr<models::Resource> read(::jom::core::JomObject& record) const override;
};

} // namespace com::vantrel::io
