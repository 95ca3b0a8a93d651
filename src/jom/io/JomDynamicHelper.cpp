/*
 * Converts between 8-byte dynamic slots and runtime values. Both reads resolve the type code
 * first, let readPlain handle everything but records, and then put a record view, fresh or from
 * the pool, on the address held in the payload. Writing goes the other way and stores a record as
 * the address its view stands on, so no record contents are copied.
 */
#include "jom/io/JomDynamicHelper.h"

#include "jom/core/JomObject.h"
#include "jom/core/JomType.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomBoolList.h"
#include "jom/io/JomDynamicList.h"
#include "jom/io/JomFloatList.h"
#include "jom/io/JomIO.h"
#include "jom/io/JomIntList.h"
#include "jom/io/JomList.h"
#include "jom/io/JomStringList.h"
#include "runtime/Error.h"

#include <string>

namespace jom::io {

using core::JomTypes;

namespace {

// Bytes from the start of a slot to its payload, past the 4-byte type code. A list block keeps its
// element type code at the same distance, past its count.
constexpr int payloadOffset = 4;

// Chooses the view class by comparing type pointers, so the element type must be the shared
// constant itself and not a lookalike with the same name. Any other non-null type gets a JomList
// with one element view.
std::shared_ptr<JomListBase> makeListView(const std::shared_ptr<JomIO>& io, const core::JomType* element,
                                          int block) {
    if (element == JomTypes::BOOLEAN())
        return std::make_shared<JomBoolList>(io);
    if (element == JomTypes::FLOAT())
        return std::make_shared<JomFloatList>(io);
    if (element == JomTypes::INTEGER())
        return std::make_shared<JomIntList>(io);
    if (element == JomTypes::STRING())
        return std::make_shared<JomStringList>(io);
    if (element == JomTypes::DYNAMIC())
        return std::make_shared<JomDynamicList>(io);
    // A type table entry can be null, so this test has to come before element is dereferenced
    // below.
    if (!element)
        throw runtime::TextError("jom: list at offset " + std::to_string(block) + " has no element type");
    return std::make_shared<JomList>(io, element, element->createInstance(io));
}

// A code can be in range and still lead to an empty type table entry; the null becomes an error
// here, before a caller uses it.
const core::JomType* requireType(const core::JomType* type, int address) {
    if (!type)
        throw runtime::TextError("jom: dynamic value at offset " + std::to_string(address) +
                                 " has a type code with no type");
    return type;
}

// The payload of a record value: a pointer that must start inside the file.
int recordAddress(JomIO& io, int address, const core::JomType* type) {
    int record = io.readInt(address + payloadOffset);
    io.checkPointer(record, type->getName());
    return record;
}

} // namespace

// Returns false, with result untouched, when the type is none of those tested here; the caller
// then treats the payload as a record pointer.
bool JomDynamicHelper::readPlain(const std::shared_ptr<JomIO>& io, int address, const core::JomType* type,
                                 runtime::Dynamic& result) {
    int payload = address + payloadOffset;
    if (type == JomTypes::BOOLEAN()) {
        result = io->readBool(payload);
    } else if (type == JomTypes::FLOAT()) {
        result = io->readFloat(payload);
    } else if (type == JomTypes::INTEGER()) {
        result = io->readInt(payload);
    } else if (type == JomTypes::STRING()) {
        result = io->readString(payload);
    } else if (type == JomTypes::LIST()) {
        int block = io->readInt(payload);
        if (block == 0) {
            result = nullptr; // a null value, not an empty list
        } else {
            io->checkPointer(block, "list");
            // The view class depends on the element type, so its code is read here ahead of
            // setAddress, which reads it again for the stride. For a block at 100 the code is at
            // 104 and the elements start at 108.
            auto list = makeListView(io, io->readTypecode(block + payloadOffset), block);
            list->setAddress(block);
            result = std::move(list);
        }
    } else {
        return false;
    }
    return true;
}

runtime::Dynamic JomDynamicHelper::readDynamic(const std::shared_ptr<JomIO>& io, int address) {
    const core::JomType* type = requireType(io->readTypecode(address), address);
    runtime::Dynamic result;
    if (readPlain(io, address, type, result))
        return result;
    auto view = type->createInstance(io);
    view->setAddress(recordAddress(*io, address, type));
    return view;
}

runtime::Dynamic JomDynamicHelper::readDynamicUsingPool(const std::shared_ptr<JomIO>& io, int address,
                                                        ObjectPool& pool) {
    const core::JomType* type = requireType(io->readTypecode(address), address);
    runtime::Dynamic result;
    if (readPlain(io, address, type, result))
        return result;
    // Indexing the pool adds an empty slot on the first read of a type; the new view is stored
    // through this reference, so later reads find it.
    std::shared_ptr<core::JomObject>& view = pool[type];
    if (!view)
        view = type->createInstance(io);
    // The pointer is read and checked before setAddress runs, so a refused one leaves the pooled
    // view where it was.
    view->setAddress(recordAddress(*io, address, type));
    return view;
}

void JomDynamicHelper::writeDynamic(JomIO& io, int address, const runtime::Dynamic& value) {
    int payload = address + payloadOffset;
    switch (value.kind()) {
    case runtime::Dynamic::Kind::Bool:
        io.writeTypecode(address, JomTypes::BOOLEAN());
        io.writeBool(payload, value.asBool());
        return;
    case runtime::Dynamic::Kind::Int:
        io.writeTypecode(address, JomTypes::INTEGER());
        io.writeInt(payload, value.asInt());
        return;
    case runtime::Dynamic::Kind::Float:
        io.writeTypecode(address, JomTypes::FLOAT());
        io.writeFloat(payload, value.asFloat());
        return;
    case runtime::Dynamic::Kind::String:
        io.writeTypecode(address, JomTypes::STRING());
        io.writeString(payload, *value.ifString());
        return;
    case runtime::Dynamic::Kind::Null:
        // The inverse of reading: a list pointer of 0 is null.
        io.writeTypecode(address, JomTypes::LIST());
        io.writeInt(payload, 0);
        return;
    default:
        break;
    }
    auto view = value.objectAs<core::JomObject>();
    if (!view)
        throw runtime::TextError(std::string("jom: can't write a value of kind ") +
                                 runtime::Dynamic::kindName(value.kind()) + " as a dynamic value");
    const core::JomType* type = view->getJomType(); // a list view throws here, before anything is written
    io.writeTypecode(address, type);
    // Only the address is stored, so the view must stand on a record in the same store as io.
    io.writeInt(payload, view->getAddress());
}

void JomDynamicHelper::checkNesting(int depth, int address) {
    // The limit itself is allowed: depth 64 passes and 65 throws.
    if (depth > maxNesting)
        throw runtime::TextError("jom: values nested deeper than " + std::to_string(maxNesting) +
                                 " levels at offset " + std::to_string(address));
}

} // namespace jom::io
