#pragma once

#include <string>

namespace com::vantrel::models {

// A collision group of the game file, or one of the built-in groups.
class GroupDef {
public:
    GroupDef(int ID, std::string name) : ID(ID), name(std::move(name)) {}

    int ID;
    std::string name;
};

} // namespace com::vantrel::models
