#include "com/vantrel/behavior/Attribute.h"

namespace com::vantrel::behavior {

Attribute::Attribute(int ID, std::string fieldName, std::string fullName, runtime::Dynamic value,
                     std::string type, const runtime::Dynamic& /*parent*/, bool hidden)
    : ID(ID), fieldName(std::move(fieldName)), fullName(std::move(fullName)), type(std::move(type)),
      defaultValue(std::move(value)), hidden(hidden) {}

} // namespace com::vantrel::behavior
