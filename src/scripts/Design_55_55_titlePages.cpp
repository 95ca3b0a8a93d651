#include "scripts/Design_55_55_title.h"

namespace scripts {

void Design_55_55_title::_customEvent_achievements() {}
void Design_55_55_title::_customEvent_achievementsinfo() {}
void Design_55_55_title::_customEvent_achievementcheck() {}
void Design_55_55_title::_customEvent_info() {}
void Design_55_55_title::_customEvent_chest() {}
void Design_55_55_title::_customEvent_chestdrop() {}
void Design_55_55_title::_customEvent_creatures() {}
void Design_55_55_title::_customEvent_about() {}
void Design_55_55_title::_customEvent_stats() {}
void Design_55_55_title::openLink(const std::string& key) {
    (void)key;
}
void Design_55_55_title::ratePage() {}
void Design_55_55_title::bestiary() {}
void Design_55_55_title::bestiaryTearDown() {}
std::vector<std::string> Design_55_55_title::statsTexts() {
    return {};
}
void Design_55_55_title::definePageMembers(runtime::ClassBuilder<Design_55_55_title>& builder) {
    (void)builder;
}

} // namespace scripts
