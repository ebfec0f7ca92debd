#pragma once
#include "game/Fader.h"

#include <string>

// A splash picture: fades in, holds and fades out as soon as it exists, then
// asks the GameManager for the level change to its level.
class Logo : public Fader
{
public:
    ZENTRIK_TYPE(Logo, Fader)

    Logo() = default;

    // The timeline on |mTimer| while mLogoRunning; the level change at its end.
    void Update() override;
    // The four times and "lvl" from mNextLevel.
    void ToJson(nlohmann::json& out) const override;
    // The four times as numbers and "lvl" as a string; all five required.
    void FromJson(const nlohmann::json& in) override;
    // The editor panel: "Logo", the fader's remove button and times, and
    // "Level to Open", a button per file of "Data/Levels" that sets
    // mNextLevel.
    void Inspect() override;

    bool mLogoRunning = true; // the Logo timeline advances (mRunning is unused)
    std::string mNextLevel;   // "lvl": the level to load when the transition ends
};
