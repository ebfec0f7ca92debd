#pragma once
#include "editor/GenericBlock.h"

#include <memory>
#include <string>

class Renderable;

// The record of a texture chosen in the Renderable panel: the day and night
// texture names from before the choice.
class SpriteBlock : public GenericBlock
{
public:
    // On the target Renderable: SetDayTexture with the day name, then
    // SetNightTexture with the night name.
    void Apply(IBase* target) override;
    // From a Renderable: its current day and night names.
    void Capture(IBase* source) override;
    // The names to record, as the panel passes its copies from before the
    // change.
    void Capture(const std::string& dayName, const std::string& nightName);
    // A SpriteBlock with the target's current names.
    std::unique_ptr<GenericBlock> MakeInverse(IBase* target) override;
    // The target is a live Renderable.
    bool CanApply(IBase* target) const override;

    std::string mDayName;   // empty at construction
    std::string mNightName; // empty at construction
};
