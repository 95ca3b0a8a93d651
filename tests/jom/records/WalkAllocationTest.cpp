/*
 * Proves that walking a scene through its views makes no heap allocation. The global operators new
 * and delete are replaced for the whole program to count allocations; the test writes a scene with
 * 200 instances, reads it back, and compares the counter before and after a nested walk. Building
 * and opening the data allocate freely, so they must stay ahead of the first counter reading.
 */
#include "JomTestSupport.h"
#include "com/vantrel/io/jom/scene/JomActorInstance.h"
#include "com/vantrel/io/jom/scene/JomScene.h"
#include "com/vantrel/io/jom/snippet/JomAttribute.h"
#include "com/vantrel/io/jom/snippet/JomSnippet.h"
#include "jom/io/JomIntList.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

namespace {

// Atomic because operator new can be called from several threads; relaxed order is enough for a
// plain count.
std::atomic<long long> allocations{0};

} // namespace

// Counts the allocations of this test program. Both operators are replaced, so that a sanitizer sees
// malloc and free in pairs.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so a request for zero bytes
    // asks for one.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
// The compiler may pick this sized form, so it too has to match malloc with free.
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace jomtest;
using namespace com::vantrel::io::jom;

TEST(RecordWalk, AllocatesNothingPerRecord) {
    auto writer = newWriter();
    auto sceneRecord = writer->newRecord<scene::JomScene>();
    auto& written = sceneRecord->createActorInstances(200);
    for (int i = 0; i < 200; ++i) {
        auto& instance = written.getNextObject();
        instance.setAid(i);
        // The length matters: a getter that copied the name into a std::string would have to
        // allocate, and the count would show it.
        instance.setName("actor with a name too long for a short string " + std::to_string(i));
        auto& property = instance.createSnippets(1).getNextObject().createProperties(1).getNextObject();
        property.setType("int");
        property.setValue(i);
    }
    sceneRecord->createAtlasMembers(3);
    writer->setRoot(sceneRecord);
    auto reader = openFile(writer->finish());
    // The root view is obtained before counting starts, so the cost of creating it is left out.
    auto view = reader->getRoot().objectAs<scene::JomScene>();
    ASSERT_TRUE(view);

    long long before = allocations.load();
    long long sum = 0;
    auto& instances = view->getActorInstances();
    for (int i = 0; i < instances.length(); ++i) {
        auto& instance = instances.getNextObject();
        sum += instance.getAid() + static_cast<long long>(instance.getName().size()) + instance.getX();
        auto& snippets = instance.getSnippets();
        for (int s = 0; s < snippets.length(); ++s) {
            auto& properties = snippets.getNextObject().getProperties();
            for (int p = 0; p < properties.length(); ++p) {
                auto& property = properties.getNextObject();
                sum += property.getId() + property.getValue().asInt() +
                       static_cast<long long>(property.getType().size());
            }
        }
    }
    auto& atlases = view->getAtlasMembers();
    for (int i = 0; i < atlases.length(); ++i)
        sum += atlases.readInt();
    EXPECT_EQ(allocations.load() - before, 0);
    // The aids alone add up to 19900 (0 to 199), so a walk that visited nothing would fail here
    // instead of passing with zero allocations.
    EXPECT_GT(sum, 0);
}

} // namespace
