/*
 * Checks which address each link key of the title pages opens, and which trace is left when it
 * opens none. The tests start the title either with the shipped configuration or with one whose
 * links are swapped in memory, then call openLink directly or press the button on the about page.
 * What was opened and what was traced are both recorded by the fixture, and the results are read
 * from those two records.
 */
#include "com/vantrel/Config.h"
#include "scripts/TitlePagesTest.h"

#include <fstream>
#include <sstream>

namespace titlepages {
namespace {

// The about page's and info rows' links open the addresses of the configuration and nothing else.
class LinkAddressesTest : public TitlePagesTest {
protected:
    // The shipped configuration with its "links" object replaced.
    static std::string configWithLinks(const std::string& links) {
        std::ifstream file(std::string(VANTREL_CONFIG_DIR) + "/game-config.json");
        std::stringstream text;
        text << file.rdbuf();
        std::string config = text.str();
        // Cuts from the quoted key to the first closing brace after it, both included, hence the +
        // 1. This relies on the links object being flat, with no brace inside it or its strings.
        const std::size_t from = config.find("\"links\"");
        const std::size_t to = config.find('}', from);
        return config.replace(from, to + 1 - from, "\"links\": " + links);
    }
    void startWithLinks(const std::string& links) {
        // The lambda holds its own copy of the text, so it does not depend on the caller's string
        // when startTitle runs it.
        startTitle([links] { com::vantrel::Config::loadFromString(configWithLinks(links), false); });
    }
    // The addresses the key opened, joined; "" when it opened none.
    std::string opens(const std::string& key) {
        // The record grows over the whole test, so only entries past this count belong to the key.
        // A key that opened two addresses would give both with a space between and fail the
        // comparison.
        const std::size_t before = opened().size();
        title().openLink(key);
        std::string addresses;
        for (std::size_t i = before; i < opened().size(); ++i) {
            addresses += (addresses.empty() ? "" : " ") + opened()[i];
        }
        return addresses;
    }
};

TEST_F(LinkAddressesTest, TheShippedConfigurationGivesEveryLinkItsAddress) {
    startTitle();
    const std::pair<const char*, const char*> rows[] = {
        {"discord", "https://wobblefin.example/discord"},
        {"kofi", "https://wobblefin.example/kofi"},
        {"kofi2", "https://wobblefin.example/kofi"},
        {"rate2", "https://wobblefin.example/store"},
        {"brinehold", "https://wobblefin.example/brinehold"},
        {"twitter", "https://wobblefin.example/twitter"},
        {"instagram", "https://wobblefin.example/instagram"},
        {"facebook", "https://wobblefin.example/facebook"},
        {"website", "https://wobblefin.example/"},
        {"gameby", "https://wobblefin.example/"},
        {"quillon", "https://wobblefin.example/quillon"},
    };
    for (const auto& [key, address] : rows) {
        EXPECT_EQ(opens(key), address) << key;
    }
    EXPECT_TRUE(tracesWith("link").empty());
}

TEST_F(LinkAddressesTest, AnAddressThatIsMissingOrNotAllowedOpensNothingWithATrace) {
    // One row for each outcome: an allowed address, a value that is not a string, a scheme that is
    // refused and a web address with refused characters. The keys left out have no address at all,
    // and kofi2 does not fall back on kofi.
    startWithLinks(R"json({"kofi": "https://tips.example/us", "rate2": "javascript:alert(1)", "discord": 5,
                           "website": "https://site.example/$(reboot)"})json");
    // A null trace marks the row that is expected to open its address; for it no trace is checked.
    const struct Row {
        const char* key;
        const char* address;
        const char* trace;
    } rows[] = {
        {"kofi", "https://tips.example/us", nullptr},
        {"kofi2", "", "no address for the link kofi2"},
        {"discord", "", "no address for the link discord"},
        {"rate2", "", "the link rate2 has a refused address"},
        {"website", "", "the link website has a refused address"},
        {"twitter", "", "no address for the link twitter"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(opens(row.key), row.address);
        if (row.trace) {
            EXPECT_EQ(tracesWith(row.trace).size(), 1u);
        }
    }
}

TEST_F(LinkAddressesTest, APressOnTheAboutPageOpensTheConfiguredAddress) {
    startWithLinks(R"({"twitter": "https://social.example/wobblefin"})");
    // Sets the page's state directly instead of navigating to it, so that the presses below are
    // taken as presses on the about page.
    title()._about = true;
    press("twitter");
    press("instagram");
    // The second press adds nothing to the record, as the replaced links name only the first key.
    EXPECT_EQ(opened(), std::vector<std::string>{"https://social.example/wobblefin"});
    EXPECT_EQ(tracesWith("no address for the link instagram").size(), 1u);
}

} // namespace
} // namespace titlepages
