#pragma once

#include <memory>
#include <string>

namespace jom::core {
class JomObject;
}
namespace com::vantrel::models {
class Resource;
}

namespace com::vantrel::io {

// Turns one resource record into its model object. The record view belongs to the caller and moves on
// to other records afterwards: a reader copies what it keeps.
class AbstractReader {
public:
    virtual ~AbstractReader() = default;

    // Exactly the name of the reader's record type ("JomActorType").
    virtual bool accepts(const std::string& typeName) const = 0;
    // A new resource; null for a record of another type.
    virtual std::shared_ptr<models::Resource> read(::jom::core::JomObject& record) const = 0;
};

} // namespace com::vantrel::io
