/*
 * Init starts the swaying and the first timed shot, and each shot then schedules the next. Apart
 * from that, a listener on _trip waits for it to turn true and clears it and _tripcount after
 * TRIP_WINDOW_MS.
 */
#include "scripts/ActorEvents_90.h"

#include "com/vantrel/models/Actor.h"
#include "runtime/Registry.h"
#include "scripts/ContentIds.h"
#include "scripts/GameRules.h"

namespace scripts {

using Kit = Design_5_5_Enemy;

namespace {
constexpr double TRIP_WINDOW_MS = 250;

} // namespace

void ActorEvents_90::init() {
    // Runs once per live player: with none the Jelly neither sways nor shoots, with two it has two
    // chains of shots.
    for (std::size_t i = 0; i < Kit::livePlayers().size(); ++i) {
        Kit::later(*this, Kit::msBetween(1.5, 3.5), [](ActorEvents_90& self) { self.shoot(); });
        Kit::sway(*this);
        propertyChanged("_spawnX", _spawnX);
    }
    addPropertyChangeListener("_trip", "", Kit::listener(*this, [](ActorEvents_90& self, runtime::Args args) {
                                  // Only a true value opens a window, so the false announced by
                                  // the reset below does not start another.
                                  if (args.empty() || !Script::asBoolean(args[0])) {
                                      return;
                                  }
                                  Kit::later(self, TRIP_WINDOW_MS, [](ActorEvents_90& self) {
                                      self._trip = false;
                                      self.propertyChanged("_trip", false);
                                      self._tripcount = 0;
                                      self.propertyChanged("_tripcount", 0);
                                  });
                              }));
}

void ActorEvents_90::shoot() {
    Kit::make(JELLY_SPARK, actor->getXCenter() - 2, actor->getY(true) + 9, PLAY_LAYER);
    GameRules::playEffect("spark");
    // Each shot schedules one successor, so a call from elsewhere, such as by _customEvent_shoot,
    // adds a further chain of shots.
    Kit::later(*this, Kit::msBetween(2.5, 4.5), [](ActorEvents_90& self) { self.shoot(); });
}

void ActorEvents_90::registerClass(runtime::Registry& registry) {
    using T = ActorEvents_90;
    registry.define<T>("scripts.ActorEvents_90", "com.vantrel.behavior.ActorScript")
        .field("_spawnX", &T::_spawnX)
        .field("_trip", &T::_trip)
        .field("_tripcount", &T::_tripcount)
        .method("_customEvent_shoot", Kit::event(&T::shoot));
    Script::setNameMap("scripts.ActorEvents_90",
                       {{"spawnX", "_spawnX"}, {"trip", "_trip"}, {"tripcount", "_tripcount"}});
}

} // namespace scripts
