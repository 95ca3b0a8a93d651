#pragma once

#include "com/vantrel/io/AbstractReader.h"

namespace com::vantrel::io {

// A JomFont becomes a Font of its ID, atlas and name; the glyphs come from the font's own files.
class FontReader : public AbstractReader {
public:
    bool accepts(const std::string& typeName) const override;
    std::shared_ptr<models::Resource> read(::jom::core::JomObject& record) const override;
};

} // namespace com::vantrel::io
