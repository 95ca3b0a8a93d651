#pragma once

#include <memory>

namespace com::vantrel::io::jom::snippet {
class JomAttributeDef;
class JomSnippetDef;
} // namespace com::vantrel::io::jom::snippet
namespace com::vantrel::behavior {
class Attribute;
class Behavior;
} // namespace com::vantrel::behavior

namespace com::vantrel::io {

// Turns a behaviour definition record into a Behavior with its Attributes, copied out of the view.
class BehaviorReader {
public:
    static std::shared_ptr<behavior::Behavior> readBehavior(jom::snippet::JomSnippetDef& definition);
    // Every attribute of an attached event is hidden, whatever its record says.
    static std::shared_ptr<behavior::Attribute> readAttribute(const jom::snippet::JomAttributeDef& attribute,
                                                              bool attachedEvent);
};

} // namespace com::vantrel::io
