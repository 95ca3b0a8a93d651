/*
 * Checks looking up embedded files by a flat name, made from a path by turning slashes, dots and
 * dashes into underscores. Lookups compare that flat name exactly, give null when nothing matches,
 * and hand out bytes the caller may change without touching later lookups.
 */
#include "platform/utils/EmbeddedResources.h"

#include "runtime/Bytes.h"

#include <gtest/gtest.h>

using platform::utils::EmbeddedResources;

TEST(EmbeddedResourcesTest, FlatNamesReplaceSlashesDotsAndDashes) {
    EXPECT_EQ(EmbeddedResources::flatName("config/game-config.json"), "config_game_config_json");
    EXPECT_EQ(EmbeddedResources::flatName("config/preloadPaths.txt"), "config_preloadPaths_txt");
    // Spaces and letter case pass through unchanged.
    EXPECT_EQ(EmbeddedResources::flatName("A b/c"), "A b_c");
}

TEST(EmbeddedResourcesTest, FindsEmbeddedFilesByTheirFlatName) {
    auto greeting = EmbeddedResources::find("embed_greeting_1_txt");
    ASSERT_NE(greeting, nullptr);
    // Two files flatten to this name; the first one embedded is found.
    EXPECT_EQ(greeting->getString(0, greeting->length()), "Hello, embedded world.\n");

    // An embedded file with no content is still found, so callers can tell it from a missing one,
    // which gives null.
    auto empty = EmbeddedResources::find("embed_empty_txt");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->length(), 0);
    // Both files that share the greeting's flat name keep their own entry, which with the empty
    // file makes three.
    EXPECT_EQ(EmbeddedResources::table().size(), 3u);
}

TEST(EmbeddedResourcesTest, NamesCompareExactly) {
    for (const char* name :
         {"embed_greeting_1", "EMBED_GREETING_1_TXT", "embed/greeting-1.txt", "", "embed_greeting_1_txt "}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(EmbeddedResources::find(name), nullptr);
    }
}

TEST(EmbeddedResourcesTest, EachFindIsAFreshCopy) {
    auto first = EmbeddedResources::find("embed_greeting_1_txt");
    first->set(0, 'J');
    EXPECT_EQ(EmbeddedResources::find("embed_greeting_1_txt")->get(0), 'H');
}
