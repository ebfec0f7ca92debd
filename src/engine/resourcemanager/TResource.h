#pragma once
#include "resourcemanager/IResource.h"

#include <memory>
#include <string>
#include <utility>

// A resource of one kind: owns its payload (a Texture or an MAudio) and
// destroys it with itself. Payloads of resources deleted from the editor live
// on in the manager until exit, so plain pointers to them stay valid.
template <class T> class TResource : public IResource
{
public:
    TResource(std::string path, std::unique_ptr<T> payload)
        : IResource(std::move(path)), mPayload(std::move(payload))
    {
    }

    T* Get() const { return mPayload.get(); }

    std::unique_ptr<T> mPayload; // never null for resources made by the importers
};
