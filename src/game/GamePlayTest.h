#pragma once
#include "factory/Creator.h"
#include "game/Animator.h"

#include <memory>

// A test of the physics: while the right mouse button is held (and the left
// is not), its object's RigidBody is pushed left at 10 units per second.
class GamePlayTest : public Animator
{
public:
    ZENTRIK_TYPE(GamePlayTest, Animator)

    // Joins the ticked list (the creator already did).
    void Initialize() override;
    // Sets the body's velocity to (-10, 0) while only the right button is
    // down. The creator lists the script before it has an owner, so a step
    // without an owner, or without a RigidBody on it, does nothing.
    void Update() override;
    // The editor panel: its remove button (recorded for undo, then Shutdown)
    // and the text "GampelayTest".
    void Inspect() override;

    static constexpr float kPushSpeed = 10.0f; // units per second, to the left
};

// The creator lists each new GamePlayTest with AnimatorMGR at once, so it is
// ticked from its creation on.
template <> class TCreator<GamePlayTest> final : public ICreator
{
public:
    std::unique_ptr<IComp> Create() const override;
};
