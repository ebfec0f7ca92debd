#pragma once
#include "core/TransformComp.h"
#include "editor/GenericBlock.h"

#include <memory>

// The record of a transform change (the TransformComp panel, the gizmo): the
// object's local block from before the change.
class TranslationChangeBlock : public GenericBlock
{
public:
    // Sets the target object's local block to the recorded one.
    void Apply(IBase* target) override;
    // From an object (its local block) or a TransformComp (its local block).
    void Capture(IBase* source) override;
    // A copy of a block, as the panel and the gizmo keep it.
    void Capture(const Transform& block);
    // A TranslationChangeBlock with the target's current local block.
    std::unique_ptr<GenericBlock> MakeInverse(IBase* target) override;
    // The target is a live object with a transform.
    bool CanApply(IBase* target) const override;

    // Position (0, 0), scale (1, 1), rotation 0, Z-order 0 at construction.
    Transform mBlock;
};
