#include "game/Aiming.h"

#include "core/InputCodes.h"
#include "core/InputManager.h"
#include "core/ObjectPlacement.h"
#include "core/TransformComp.h"
#include "core/WorldQueries.h"
#include "core/ZGameObject.h"
#include "game/AnimatorMGR.h"

#include <cmath>
#include <cstddef>
#include <imgui.h>
#include <limits>

Vec2 gSearchOrigin{0.0f, 0.0f};

namespace
{
constexpr int kModePad = 1;
constexpr int kModeKeyboard = 2;

// The key-triggered latch: set the first time the key is seen down, kept
// until its key-up. A key stays "held" from the frame it is first seen.
bool Held(InputManager& input, int scancode)
{
    return input.KeyTriggered(scancode) || input.mKeyHeld[static_cast<std::size_t>(scancode)];
}

// atan2 (y, x) in degrees, with the game's own pi.
float AngleOf(Vec2 v)
{
    return std::atan2(v.y, v.x) * 180.0f / 3.1415927f;
}

// v divided by its length; NaN in both components for (0, 0), which the
// callers read as "no aiming input".
Vec2 Normalized(Vec2 v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length == 0.0f)
    {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        return {nan, nan};
    }
    return {v.x / length, v.y / length};
}

Vec2 KeyboardAim(InputManager& input)
{
    Vec2 v{0.0f, 0.0f};
    if (Held(input, kScancodeD))
        v.x = 1.0f;
    if (Held(input, kScancodeS))
        v.y = -1.0f;
    if (Held(input, kScancodeA))
        v.x -= 1.0f;
    if (Held(input, kScancodeW))
        v.y += 1.0f;
    return v;
}

// The left stick with up positive; (0, 0) without a controller.
Vec2 StickAim(const InputManager& input)
{
    return {input.AxisValue(kAxisLeftX), -input.AxisValue(kAxisLeftY)};
}

// The absolute difference of two angles in degrees, wrapped into 0..180.
float AngleBetween(float a, float b)
{
    float difference = std::fabs(a - b);
    if (difference > 180.0f)
        difference = 360.0f - difference;
    return difference;
}
} // namespace

void Aiming::Initialize()
{
    OwnerObject = mOwner;
    InputMode = kModePad;
    ActiveCone = 15.0f;
    RegisterSelf();
}

void Aiming::Update()
{
    ChosenTarget = nullptr;
    InputManager& input = *InputManager::GetInstance();
    // Both keys are read every step; M is read last, so it wins.
    if (Held(input, kScancodeN))
        InputMode = kModeKeyboard;
    if (Held(input, kScancodeM))
        InputMode = kModePad;
}

void Aiming::Inspect()
{
    ImGui::Separator();
    ImGui::TextUnformatted("Aiming");
    if (ImGui::Button("Remove Aiming"))
    {
        RemoveRecorded();
        return;
    }
    ImGui::Separator();
}

Vec2 Aiming::AimDirection()
{
    InputManager& input = *InputManager::GetInstance();
    if (InputMode == kModeKeyboard)
    {
        ActiveCone = KeyboardCone;
        return Normalized(KeyboardAim(input));
    }
    ActiveCone = PadCone;
    return Normalized(StickAim(input));
}

ZGameObject* Aiming::FindTarget(float range, Vec2 origin, Vec2 direction)
{
    gSearchOrigin = origin;
    if (origin.x == 0.0f && origin.y == 0.0f && OwnerObject != nullptr &&
        OwnerObject->mTransform != nullptr)
    {
        const Transform& local = OwnerObject->mTransform->mLocal;
        gSearchOrigin = {local.positionX, local.positionY};
    }
    if (direction.x == 0.0f && direction.y == 0.0f)
        direction = AimDirection();
    LastDirection = direction;
    LastAngle = AngleOf(direction);

    const std::vector<ZGameObject*> candidates = FindTargets();
    if (candidates.empty())
        return nullptr;
    return BestTarget(candidates, range);
}

ZGameObject* Aiming::BestTarget(const std::vector<ZGameObject*>& candidates, float range)
{
    float best = 0.0f;
    bool found = false;
    for (ZGameObject* candidate : candidates)
    {
        const Vec2 offset = Subtract(WorldPosition(*candidate), gSearchOrigin);
        const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y);
        if (distance > range)
            continue;
        const float off = AngleBetween(LastAngle, AngleOf(offset));
        // Strictly inside: a candidate on the edge would score 0. A NaN angle
        // (no aiming input) fails this test for every candidate.
        if (!(off < ActiveCone))
            continue;
        const float score = (1.0f - distance / range) * (1.0f - off / ActiveCone);
        // Strictly better: of equal scores the earlier candidate stays.
        if (score > best)
        {
            best = score;
            ChosenTarget = candidate;
            found = true;
        }
    }
    return found ? ChosenTarget : nullptr;
}

std::vector<ZGameObject*> Aiming::FindTargets() const
{
    return FindAllWithTag("Target");
}
