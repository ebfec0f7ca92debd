#pragma once
#include "basictypes/Vec2.h"
#include "game/Animator.h"
#include "spine/AnimationStateListener.h"

class Aiming;
class Collider;
class Renderable;
class RigidBody;
class ZGameObject;

// The older player component, kept beside MovementStates: it makes its object
// a player (tag "Player"), gives its body the player's strong gravity and
// opens the game controller again. It does nothing per step; the water
// hazard reads ReturnPosition.
class Movement : public Animator, public spine::AnimationStateListenerObject
{
public:
    ZENTRIK_TYPE(Movement, Animator)

    // Caches the owner's components, joins the ticked list, opens the
    // controller, sets the body's gravity and tags the owner "Player".
    void Initialize() override;
    // The editor panel: "Movement" and its remove button, which records the removal for undo.
    void Inspect() override;

    // A listener that ignores every notification; Movement never installs
    // itself on an animation state.
    void Callback(spine::AnimationState* state, spine::EventType type, spine::TrackEntry* entry,
                  spine::Event* event) override;

    // The gravity every player body gets, whatever its file says.
    static constexpr Vec2 kPlayerGravity{0.0f, -80.0f};

    ZGameObject* OwnerObject = nullptr;
    RigidBody* Body = nullptr;        // the owner's "RigidBody"; null without one
    Renderable* Sprite = nullptr;     // the owner's "Renderable"; null without one
    Aiming* Aim = nullptr;            // the owner's "Aiming"; null without one
    Collider* BodyCollider = nullptr; // the owner's "Collider"; null without one
    Vec2 ReturnPosition{0.0f, 0.0f};  // where the water hazard puts the player back
};
