/*
 * Undo record of an object's whole local transform, not just its position. Capture accepts a
 * transform component, an object or a plain Transform, while Apply and MakeInverse work only on a
 * ZGameObject that has a transform.
 */
#include "editor/TranslationChangeBlock.h"

#include "core/ZGameObject.h"

namespace
{
TransformComp* TransformOf(IBase* target)
{
    auto* object = dynamic_cast<ZGameObject*>(target);
    // Null both for a target of another type and for an object without a transform, so callers
    // need one test.
    return object != nullptr ? object->mTransform : nullptr;
}
} // namespace

void TranslationChangeBlock::Capture(IBase* source)
{
    if (const auto* transform = dynamic_cast<const TransformComp*>(source))
        Capture(transform->mLocal);
    else if (const TransformComp* own = TransformOf(source))
        Capture(own->mLocal);
}

void TranslationChangeBlock::Capture(const Transform& block)
{
    mBlock = block;
}

bool TranslationChangeBlock::CanApply(IBase* target) const
{
    return TransformOf(target) != nullptr;
}

void TranslationChangeBlock::Apply(IBase* target)
{
    if (TransformComp* transform = TransformOf(target))
        transform->mLocal = mBlock;
}

std::unique_ptr<GenericBlock> TranslationChangeBlock::MakeInverse(IBase* target)
{
    TransformComp* transform = TransformOf(target);
    if (transform == nullptr)
        return nullptr;
    auto inverse = std::make_unique<TranslationChangeBlock>();
    inverse->Capture(transform->mLocal);
    return inverse;
}
