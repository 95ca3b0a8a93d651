/*
 * Implements the part of the fuzz walk that follows values: a value is matched against the list,
 * record and scalar types, and what it holds is read into the sink. Records go to visitRecord with
 * the same Walk, so one step budget and one depth count cover the whole recursion.
 */
#include "fuzz/ViewVisitor.h"
#include "jom/io/JomBoolList.h"
#include "jom/io/JomDynamicList.h"
#include "jom/io/JomFloatList.h"
#include "jom/io/JomIntList.h"
#include "jom/io/JomList.h"
#include "jom/io/JomStringList.h"

namespace jomfuzz {

namespace {

constexpr int deepestValue = 6;

} // namespace

void Walk::ints(jom::io::JomIntList& list) {
    // The length is tested before take(), so reaching the end of a list costs no step.
    for (int i = 0; i < list.length() && take(); ++i)
        use(list.readInt());
}

void Walk::values(jom::io::JomDynamicList& list) {
    for (int i = 0; i < list.length() && take(); ++i)
        value(list.readObject());
}

// A value at depth 6 spends its step but is not opened. The early return comes before the
// increment, so the depth stays balanced.
void Walk::value(const runtime::Dynamic& value) {
    if (!take() || m_depth >= deepestValue)
        return;
    ++m_depth;
    // Lists are tried before JomObject, so they are read element by element and not sent to
    // visitRecord.
    if (auto list = value.objectAs<jom::io::JomList>()) {
        for (int i = 0; i < list->length() && take(); ++i)
            visitRecord(list->getNextObject(), *this);
    } else if (auto integers = value.objectAs<jom::io::JomIntList>()) {
        ints(*integers);
    } else if (auto floats = value.objectAs<jom::io::JomFloatList>()) {
        for (int i = 0; i < floats->length() && take(); ++i)
            use(floats->readFloat());
    } else if (auto booleans = value.objectAs<jom::io::JomBoolList>()) {
        for (int i = 0; i < booleans->length() && take(); ++i)
            use(booleans->readBool());
    } else if (auto strings = value.objectAs<jom::io::JomStringList>()) {
        for (int i = 0; i < strings->length() && take(); ++i)
            use(strings->readString().size());
    } else if (auto dynamics = value.objectAs<jom::io::JomDynamicList>()) {
        values(*dynamics);
    } else if (auto record = value.objectAs<jom::core::JomObject>()) {
        visitRecord(*record, *this);
    } else if (auto text = value.ifString()) {
        use(text->size());
    } else if (value.isNumber() || value.isBool()) {
        use(value.asFloat());
    }
    --m_depth;
}

} // namespace jomfuzz
