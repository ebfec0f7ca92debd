/*
 * Undo record that puts a Renderable's two texture names back. MakeInverse reads the names the
 * target has now, so it must run before Apply replaces them.
 */
#include "editor/SpriteBlock.h"

#include "graphics/Renderable.h"

void SpriteBlock::Capture(IBase* source)
{
    if (const auto* sprite = dynamic_cast<const Renderable*>(source))
        Capture(sprite->filenameDay, sprite->filenameNight);
}

void SpriteBlock::Capture(const std::string& dayName, const std::string& nightName)
{
    mDayName = dayName;
    mNightName = nightName;
}

bool SpriteBlock::CanApply(IBase* target) const
{
    return dynamic_cast<const Renderable*>(target) != nullptr;
}

void SpriteBlock::Apply(IBase* target)
{
    auto* sprite = dynamic_cast<Renderable*>(target);
    if (sprite == nullptr)
        return;
    sprite->SetDayTexture(mDayName);
    sprite->SetNightTexture(mNightName);
}

std::unique_ptr<GenericBlock> SpriteBlock::MakeInverse(IBase* target)
{
    // Tested first because Capture ignores any other type, which would leave an inverse with two
    // empty names.
    if (dynamic_cast<const Renderable*>(target) == nullptr)
        return nullptr;
    auto inverse = std::make_unique<SpriteBlock>();
    inverse->Capture(target);
    return inverse;
}
