#pragma once
// A template document: one object tree, instantiated any number of times.
#include <string>

#include <nlohmann/json.hpp>

namespace Platform {

struct Template {
    std::string name;
    std::string document;  // file it came from, for error messages
    nlohmann::json root;   // the object tree
};

}  // namespace Platform
