/*
 * Checks that a contact id's key and its four features stay two views of one value. Setting the
 * key fills in the features, one byte each, and setting a feature writes its byte back into the
 * key of the id it belongs to. The remaining tests fix what each way of copying an id takes along,
 * also through ClipVertex.
 */
#include "physics/collision/PhContactID.h"

#include "physics/collision/ClipVertex.h"

#include <gtest/gtest.h>

using physics::collision::ClipVertex;
using physics::collision::PhContactID;

TEST(PhContactID, KeyAndFeaturesStayInStep) {
    PhContactID id;
    id.set_key(0x04030201u);
    EXPECT_EQ(id.features.get_referenceEdge(), 1);
    EXPECT_EQ(id.features.get_incidentEdge(), 2);
    EXPECT_EQ(id.features.get_incidentVertex(), 3);
    EXPECT_EQ(id.features.get_flip(), 4);

    id.set_key(0xFF000000u);
    EXPECT_EQ(id.features.get_flip(), 255);
    EXPECT_EQ(id.features.get_referenceEdge(), 0);

    PhContactID wide;
    // A feature keeps the full number, but the key has room for its low byte only: 511 is 0x1FF,
    // so 0xFF lands in bits 8 to 15, which gives 0xFF00 = 65280.
    EXPECT_EQ(wide.features.set_incidentEdge(511), 511);
    EXPECT_EQ(wide.get_key(), 65280u);
    EXPECT_EQ(wide.features.get_incidentEdge(), 511);
}

TEST(PhContactID, OneFeatureSetterLeavesTheRestAlone) {
    struct Case {
        const char* name;
        int (physics::collision::Features::*setter)(int);
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"referenceEdge", &physics::collision::Features::set_referenceEdge, 0x44332209u},
        {"incidentEdge", &physics::collision::Features::set_incidentEdge, 0x44330911u},
        {"incidentVertex", &physics::collision::Features::set_incidentVertex, 0x44092211u},
        {"flip", &physics::collision::Features::set_flip, 0x09332211u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhContactID id;
        id.set_key(0x44332211u);
        (id.features.*c.setter)(9);
        EXPECT_EQ(id.get_key(), c.expected);
        PhContactID check;
        check.set_key(c.expected);
        EXPECT_EQ(id.features._referenceEdge, check.features._referenceEdge);
        EXPECT_EQ(id.features._incidentEdge, check.features._incidentEdge);
        EXPECT_EQ(id.features._incidentVertex, check.features._incidentVertex);
        EXPECT_EQ(id.features._flip, check.features._flip);
    }
}

TEST(PhContactID, CopyAndSetTakeOnlyTheKey) {
    PhContactID id;
    id.set_key(0x301u);
    id.indexA = 1;
    id.typeA = PhContactID::FACE;
    const PhContactID copied = id.copy();
    EXPECT_EQ(copied.get_key(), 0x301u);
    EXPECT_EQ(copied.indexA, 0);
    EXPECT_EQ(copied.typeA, 0);
    EXPECT_EQ(copied.features.get_incidentEdge(), 3);

    PhContactID target;
    target.indexB = 7;
    target.set(id);
    EXPECT_EQ(target.get_key(), 0x301u);
    // set() does not bring over the source's indexA of 1, nor does it clear the target's own
    // indexB.
    EXPECT_EQ(target.indexA, 0);
    EXPECT_EQ(target.indexB, 7);

    // A C++ copy stays bound to its own key.
    PhContactID value = id;
    // The copied features must write to value's key; if they still referred to id's, this call
    // would change id instead. Unlike copy(), the C++ copy also takes the indices.
    value.features.set_flip(1);
    EXPECT_EQ(value.get_key(), 0x01000301u);
    EXPECT_EQ(id.get_key(), 0x301u);
    EXPECT_EQ(value.indexA, 1);
}

TEST(ClipVertex, SetCopiesPointAndKey) {
    ClipVertex a;
    a.v.set(1, 2);
    a.id.set_key(0x10001u);
    a.id.indexA = 3;
    ClipVertex b;
    b.set(a);
    EXPECT_EQ(b.v, a.v);
    EXPECT_EQ(b.id.get_key(), 0x10001u);
    EXPECT_EQ(b.id.indexA, 0);
}
