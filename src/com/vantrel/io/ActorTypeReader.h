#pragma once

#include "com/vantrel/io/AbstractReader.h"

namespace com::vantrel::io {

// A JomActorType record becomes an ActorType with its body definition and attached behaviours.
class ActorTypeReader : public AbstractReader {
public:
    bool accepts(const std::string& typeName) const override;
    std::shared_ptr<models::Resource> read(::jom::core::JomObject& record) const override;
};

} // namespace com::vantrel::io
