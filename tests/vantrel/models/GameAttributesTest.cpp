/*
 * Follows game attributes from the game file into the engine and through a restore, with the game
 * file written before start() reads it.
 */
#include "com/vantrel/Engine.h"
#include "vantrel/EngineTestSupport.h"
#include "vantrel/io/DataTestSupport.h"

using namespace datatest;
using GameAttributes = test::EngineTest;

TEST_F(GameAttributes, StartRestoreAndSharedValues) {
    gameFiles->game(
        record("JomGame", {{"gameAttributes", array({map({{"key", "Lives"}, {"value", 3}}),
                                                     map({{"key", "Items"}, {"value", array({1})}}),
                                                     map({{"key", "Name"}, {"value", "Finn"}})})}}));
    start();
    // The engine's start copies every starting value in.
    EXPECT_EQ(engine->getGameAttribute("Lives").asInt(), 3);
    EXPECT_EQ(engine->getGameAttribute("Name").asString(), "Finn");
    EXPECT_TRUE(engine->getGameAttribute("Nobody").isNull());

    // Extra has no starting value, so the restore below has nothing to put in its place and leaves
    // it at 9.
    engine->setGameAttribute("Extra", 9);
    engine->setGameAttribute("Lives", 1);
    engine->getGameAttribute("Items").push(2);
    engine->setGameAttribute("Name", nullptr);
    // Setting null keeps the key and stores an empty value; it does not remove the attribute.
    EXPECT_TRUE(engine->gameAttributes->exists("Name"));
    EXPECT_TRUE(engine->getGameAttribute("Name").isNull());

    // Writes the starting values over the current ones without clearing the table first.
    engine->restoreGameAttributes();
    EXPECT_EQ(engine->getGameAttribute("Extra").asInt(), 9);
    EXPECT_EQ(engine->getGameAttribute("Lives").asInt(), 3);
    EXPECT_EQ(engine->getGameAttribute("Name").asString(), "Finn");
    // The list is the game model's own object: changed in place, it stays changed.
    EXPECT_EQ(engine->getGameAttribute("Items").length(), 2);
    // Comparing the array pointers shows that both sides share one list, which equal contents
    // alone would not.
    EXPECT_EQ(engine->getGameAttribute("Items").arrayPtr(),
              com::vantrel::models::GameModel::get()->gameAttributes.get("Items").arrayPtr());
    EXPECT_TRUE(engine->savableAttributes->empty());
}
