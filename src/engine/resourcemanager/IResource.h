#pragma once
#include "core/IBase.h"

#include <string>
#include <utility>

// Base of everything the ResourceManager keeps. Every resource class answers
// this record ("IResource" under "IBase"): none declares a type of its own.
class IResource : public IBase
{
public:
    ZENTRIK_TYPE(IResource, IBase)

    explicit IResource(std::string path = {}) : mPath(std::move(path)) {}
    IResource(const IResource&) = delete;
    IResource& operator=(const IResource&) = delete;

    std::string mPath; // the file the resource was made from, with "/" separators
};
