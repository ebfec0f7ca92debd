#pragma once
#include "game/Animator.h"

#include <string>

class Renderable;

// Where a time falls on a fade timeline.
enum class FadePhase
{
    Before,  // before the fade-in begins: nothing happens
    FadeIn,  // the picture fades in
    Covered, // the picture is fully shown
    FadeOut, // the picture fades out
};

// The restart fade: a black overlay that follows the camera, idle until
// started, then darkens the screen, asks the GameManager for the respawn while
// covered and clears again. Base of the level-transition fades.
class Fader : public Animator
{
public:
    ZENTRIK_TYPE(Fader, Animator)

    // Finds the owner's Renderable (alpha 0), registers, tags the owner
    // "Fader" and records the level being loaded or run.
    void Initialize() override;
    // G key, camera following, the timeline, then the respawn request.
    void Update() override;
    // The four times and "lvl" (the recorded level).
    void ToJson(nlohmann::json& out) const override;
    // Reads back each of the four times that is present; never "lvl": the
    // recorded level is always the one current at Initialize.
    void FromJson(const nlohmann::json& in) override;
    // The editor panel: "Fader", its remove button (no undo record, no
    // Shutdown) and the four times.
    void Inspect() override;

    // Starts the fade from its beginning while the GameManager's fades are
    // armed; otherwise does nothing.
    void Restart();

    bool mRunning = false;             // the Fader timeline advances
    bool mCovered = false;             // in the covered phase; copied to mRespawnRequested
    float mFadeBegin = 1.0f;           // seconds: the picture starts to fade in
    float mFadeInEnd = 2.0f;           // seconds: the picture is fully shown
    float mFadeOutBegin = 2.5f;        // seconds: the picture starts to fade out
    float mFadeOutEnd = 3.5f;          // seconds: the timeline ends
    float mTimer = 0.0f;               // seconds on the timeline
    bool mArmed = true;                // the GameManager may start this fader once
    Renderable* mRenderable = nullptr; // the owner's Renderable; null without one
    std::string mLevel;                // the level current at Initialize

protected:
    // The phase of time t, with u the fraction of a fading phase (a phase of
    // zero length counts as complete, u = 1). Sets mCovered := true in the
    // covered phase and false in the fade-out phase.
    FadePhase ApplyPhase(float t, float& u);
    // Forward alpha: u while fading in, 1 - u while fading out.
    void ShowForward(FadePhase phase, float u);
    // Backward alpha: 1 - u while fading in, u while fading out.
    void ShowBackward(FadePhase phase, float u);
    // Writes the Renderable's alpha when there is one.
    void SetAlpha(float alpha);
    // Restart on the G key.
    void RestartOnKey();
    // Reads the four times as numbers: all of them (a missing key throws)
    // when `required`, otherwise each one that is present.
    void ReadTimes(const nlohmann::json& in, bool required);
    // Writes the four times under their keys.
    void WriteTimes(nlohmann::json& out) const;
    // The panels' "Remove Fader" button and the fields of the four times.
    // True when the fader was removed: the panel draws nothing more.
    bool InspectRemoveAndTimes();
};
