#pragma once
#include "editor/GenericBlock.h"

#include <memory>
#include <nlohmann/json.hpp>

class ZGameObject;

// The record of an object destroyed directly: its JSON, parent and space,
// enough to build it again. Capturing also writes the JSON to the file
// "HiJson" in the working directory.
class DeleteBlock : public GenericBlock
{
public:
    // A record captured from `object`, which is about to be destroyed.
    static std::unique_ptr<DeleteBlock> Of(ZGameObject& object);

    // Builds the object again: under the recorded parent with the recorded
    // space, or, for a top-level object, as a new Space at the top level.
    void Apply(IBase* target) override;
    void Capture(IBase* source) override;
    // The creation record that undoes Apply arrives with the editor's tools.
    std::unique_ptr<GenericBlock> MakeInverse(IBase* target) override;

    nlohmann::json mJson;
    ZGameObject* mParent = nullptr;
    ZGameObject* mSpace = nullptr;
    ZGameObject* mObject = nullptr; // the destroyed object; a rebuilt one after Apply
};
