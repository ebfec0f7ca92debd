#pragma once
#include "basictypes/Vec2.h"
#include "core/IComp.h"

// Hears the sound emitters of its owner's space: at full level within
// mMinRange, fading out towards mMaxRange, silent beyond it.
class SoundListener : public IComp
{
public:
    ZENTRIK_TYPE(SoundListener, IComp)

    SoundListener() = default;
    // Leaves the audio manager's list if it is still in it.
    ~SoundListener() override;
    SoundListener(const SoundListener&) = delete;
    SoundListener& operator=(const SoundListener&) = delete;

    // Joins the audio manager's listener list (no duplicate check).
    void Initialize() override;
    // mPos := the owner's world position.
    void Update() override;
    // Leaves that list, every occurrence.
    void Shutdown() override;
    // A new listener with both ranges.
    std::unique_ptr<IComp> Clone() const override;
    // "MaxRange", "MinRange" and "Pos".
    void ToJson(nlohmann::json& out) const override;
    // The same keys; the ranges accept any number or a boolean.
    void FromJson(const nlohmann::json& in) override;
    // The editor panel: the two ranges.
    void Inspect() override;

    float mMaxRange = 0.0f; // outer radius, world units; 0: no distance fade
    float mMinRange = 0.0f; // inner radius of full level, world units
    Vec2 mPos{0.0f, 0.0f};  // owner's world position at the last audio update
    bool mListed = false;   // in the audio manager's list
};
