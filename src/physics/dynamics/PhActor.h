#pragma once

#include <unordered_map>

namespace physics::dynamics {

namespace contacts {
class PhContact;
}

// Touching contacts by their key.
using PhContactTable = std::unordered_map<int, contacts::PhContact*>;

// What the physics world needs of the engine's actor, the owner of a body or a fixture (its user data).
// The engine's contact listener records contacts in the actors' tables and region membership through it.
class PhActor {
public:
    virtual ~PhActor() = default;

    virtual bool isRegion() const = 0;
    virtual bool isTerrain() const = 0;
    // Set once the engine has given the actor back to its type's pool.
    virtual bool isRecycled() const = 0;

    // A contact that starts touching, kept under its key (and counted).
    virtual void addContact(contacts::PhContact* contact) = 0;
    // Drops the contact's entry and the collision event the actor made from it.
    virtual void removeContact(contacts::PhContact* contact) = 0;
    virtual void addRegionContact(contacts::PhContact* contact) = 0;
    virtual void removeRegionContact(contacts::PhContact* contact) = 0;
    // The actor's remaining contacts with regions; none when it keeps no such table.
    virtual const PhContactTable* getRegionContacts() const = 0;

    // A region's membership: the actor entered or left it (reported by the region after the step).
    virtual void addActor(PhActor* actor) = 0;
    virtual void removeActor(PhActor* actor) = 0;
};

} // namespace physics::dynamics
