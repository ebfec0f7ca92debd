#pragma once
#include "game/ProBut.h"

class ZGameObject;

// An option that sets a volume level (music or effects, 0..100) with Left
// and Right while its sub-menu is open. Its first child is the bar; the knob
// is spawned from "Slicer.json" and placed along the bar by the level.
class SoundSlider : public ProBut
{
public:
    ZENTRIK_TYPE(SoundSlider, ProBut)

    static constexpr float kUnitsPerSecond = 20.0f;
    static constexpr float kMinValue = 0.0f;
    static constexpr float kMaxValue = 100.0f;
    static constexpr float kShownZ = 15.0f; // the bar's and the knob's Z-order

    // Finds the menu, reads the level, spawns the knob once, shows the bar
    // and the knob with the options and places the knob.
    void Update() override;
    // "Music" only.
    void ToJson(nlohmann::json& out) const override;
    // "Music": only a boolean; a missing key reads as null and raises the
    // same type error.
    void FromJson(const nlohmann::json& in) override;
    // Left and Right change the level; back closes the sub-menu.
    void UpdateActive() override;

    // Puts `knob` on the bar (the owner's first child) at mValue: 50 at the
    // bar's position, 0 and 100 at its ends. Without a bar nothing moves.
    void PlaceKnob(ZGameObject& knob) const;
    // mKnob while it still lies in the owner's space; null otherwise (the
    // editor may have deleted it).
    ZGameObject* LiveKnob() const;

    float mValue = 50.0f;         // 0..100
    ZGameObject* mKnob = nullptr; // spawned once per level; not owned
    bool mMusic = false;          // sets gMusicVolume rather than gEffectsVolume

private:
    // The level this slider sets.
    float& Level() const;
    // The bar and other children show with the options, at kShownZ.
    void ShowChildren() const;
};
