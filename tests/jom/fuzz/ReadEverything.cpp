/*
 * Copies the raw input into a shared byte buffer, loads it with JomReader and then drives the
 * loaded reader as far as the bytes allow. readEverything hands one buffer to readAs three times,
 * each time with a new reader; readAndWalk makes a single pass. A refused readData ends its pass,
 * because the later stages work on a loaded reader. Those stages have their own refusalsAllowed,
 * so a refusal in the dump does not keep the walk from running.
 */
#include "fuzz/ReadEverything.h"

#include "com/vantrel/io/jom/Typedefs.h"
#include "fuzz/ViewVisitor.h"
#include "jom/core/ComposedType.h"
#include "jom/core/JomObject.h"
#include "jom/io/JomDynamicHelper.h"
#include "jom/io/JomReader.h"
#include "jomdump/JomDumper.h"
#include "runtime/Bytes.h"
#include "runtime/Error.h"

#include <cstdint>
#include <sstream>

namespace jomfuzz {

namespace {

// The reader's own refusals; anything else escaping is a fault.
template <class Body>
void refusalsAllowed(Body body) {
    try {
        body();
    } catch (const runtime::TextError&) {
    } catch (const runtime::OutOfBounds&) {
    }
}

// False when the reader refuses the file.
bool readsData(jom::io::JomReader& reader, const std::shared_ptr<runtime::Bytes>& bytes) {
    try {
        reader.readData(bytes);
        return true;
    } catch (const runtime::TextError&) {
    } catch (const runtime::OutOfBounds&) {
    }
    return false;
}

void readAs(const std::shared_ptr<runtime::Bytes>& bytes, bool storedTypes, bool initStrings,
            long long budget) {
    auto& schema = com::vantrel::io::jom::Typedefs::get();
    auto reader = std::make_shared<jom::io::JomReader>(schema, storedTypes, initStrings);
    // The answer is dropped on purpose: readData must cope even with bytes that canRead turns
    // down.
    refusalsAllowed([&] { reader->canRead(bytes); });
    if (!readsData(*reader, bytes))
        return;
    refusalsAllowed([&] {
        std::ostringstream text;
        jomdump::JomDumper(text).dump(*reader);
    });
    // One Walk serves the root, the record views and the pooled read below, so what the root uses
    // up is missing for the rest.
    jomfuzz::Walk walk(budget);
    refusalsAllowed([&] { walk.value(reader->getRoot()); });
    // Every record view over the root's payload and over the start of the data, whatever the root says.
    auto io = reader->self();
    for (const auto* type : schema.getTypes()) {
        auto* record = dynamic_cast<const jom::core::ComposedType*>(type);
        if (!record)
            continue;
        for (int address : {reader->readInt(20), 24}) {
            // Guarded one view at a time, so a refusal at one address leaves the other address and
            // the remaining types to be tried.
            refusalsAllowed([&] {
                auto view = record->createInstance(io);
                view->setAddress(address);
                jomfuzz::visitRecord(*view, walk);
            });
        }
    }
    auto pool = jom::io::JomDynamicHelper::createObjectPool();
    refusalsAllowed([&] { walk.value(jom::io::JomDynamicHelper::readDynamicUsingPool(io, 16, pool)); });
}

} // namespace

void readAndWalk(const std::uint8_t* data, std::size_t size, long long budget) {
    auto bytes = std::make_shared<runtime::Bytes>(std::vector<std::uint8_t>(data, data + size));
    auto reader = std::make_shared<jom::io::JomReader>(com::vantrel::io::jom::Typedefs::get(), false, true);
    if (!readsData(*reader, bytes))
        return;
    jomfuzz::Walk walk(budget);
    refusalsAllowed([&] { walk.value(reader->getRoot()); });
}

void readEverything(const std::uint8_t* data, std::size_t size, long long budget) {
    auto bytes = std::make_shared<runtime::Bytes>(std::vector<std::uint8_t>(data, data + size));
    readAs(bytes, false, true, budget);
    readAs(bytes, false, false, budget);
    readAs(bytes, true, false, budget);
}

} // namespace jomfuzz
