/*
 * Declares the scene script behind a shop visit, which settles each purchase in two stages.
 * Picking an offer shows its description, then a confirm or deny either sells it or returns to the
 * main menu of offers. The stages share `_action`, `_item`, `_main` and `_confirm`, so these must
 * change together.
 */
#pragma once

#include "com/vantrel/behavior/SceneScript.h"
#include "runtime/Dynamic.h"

#include <memory>
#include <string>

namespace runtime {
class Registry;
}
namespace com::vantrel::models {
class Actor;
}

namespace scripts {

// The shop that takes the place of a wave: the Shopkeeper's visit, its dialogue, three offers with their
// prices, and the sales.
class Design_22_22_vendor : public com::vantrel::behavior::SceneScript {
public:
    using ActorPtr = std::shared_ptr<com::vantrel::models::Actor>;

    explicit Design_22_22_vendor(runtime::Args args = {});

    void init() override;
    void forwardMessage(std::string_view) override {}

    static void registerClass(runtime::Registry& registry);

    void _customEvent_vendor();
    void _customEvent_action();
    void _customEvent_phrase();
    void _customEvent_endphrase();
    void _customEvent_main();

    // Holds an item key or "goodbye" in the first stage, then "confirm" or "deny" in the second.
    std::string _action;
    std::string _item;
    bool _main = false;
    // A sale writes "no" here for a stat and into `_button2` for a power or relic; a heart sale
    // changes neither.
    std::string _button1 = "no";
    std::string _button2 = "no";
    std::string _button3 = "heart";
    // Item keys listed by power number; apply() searches from index 1, so entry 0 is never
    // matched.
    runtime::Dynamic _powers;
    bool _confirm = false;
    runtime::Dynamic _line1;
    runtime::Dynamic _line2;
    runtime::Dynamic _phrase;
    runtime::Dynamic _phrases;
    std::string _itemtext2;
    runtime::Dynamic _ItemText;
    runtime::Dynamic _cost;
    runtime::Dynamic _stats;
    bool _actionboolean = false;

private:
    void firstOffer(const ActorPtr& player);
    void secondOffer(const ActorPtr& player);
    void welcome();
    void showButtons();
    void drawPrices(const runtime::Dynamic& g);
    // Milliseconds until 100 ms after the last line of the phrase.
    double phraseTime() const;
    void say(const std::string& text);
    double price(const std::string& item) const;

    // Buying.
    void choose();
    void offerCheck();
    void refuse(const std::string& text);
    void leave();
    void sell();
    void sellHeart();
    void apply(const ActorPtr& player);
    void recordAbility(const std::string& key);
    void checkAchievements(const ActorPtr& player);
};

} // namespace scripts
