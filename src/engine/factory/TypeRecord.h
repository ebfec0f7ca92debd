#pragma once
#include <map>
#include <string>

// The identity of one engine class in the registry. Records are created on
// first use and never move or die before the process ends, so callers may
// keep and compare their addresses.
struct TypeRecord
{
    std::string name = "no_name"; // class name, the ".type" string of object files
    TypeRecord* parent = nullptr; // set once, only when the record is created under a parent
    std::map<std::string, TypeRecord*> children; // types registered under this one
};
