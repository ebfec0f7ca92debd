/*
 * Turns one object into the player. Initialize caches the owner's components, installs itself as
 * the skeleton's listener and enters Idle; after that, Update runs either the level ending or a
 * normal pass. A normal pass first refreshes shared readings (stick, ground, light, target, bone
 * positions) and only then steps the state table, whose actions work through the movement,
 * animation and input helpers here. Forces are added to the body's acceleration, while stops and
 * speed limits are written straight into its velocity. Animation events come in separately through
 * Callback and set the jump phase.
 */
#include "game/MovementStates.h"

#include "audio/OneShotSounds.h"
#include "audio/SoundEmitter.h"
#include "core/FrameRateController.h"
#include "core/InputCodes.h"
#include "core/InputManager.h"
#include "core/TransformComp.h"
#include "core/WorldQueries.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "editor/Editor.h"
#include "game/Aiming.h"
#include "graphics/Lighting.h"
#include "graphics/SpineSkeletonComp.h"
#include "physics/Collider.h"
#include "physics/Mat3.h"
#include "physics/RigidBody.h"
#include "spine/Animation.h"
#include "spine/AnimationState.h"
#include "spine/Bone.h"
#include "spine/BoneData.h"
#include "spine/Event.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonData.h"
#include "spine/Slot.h"
#include "spine/TrackEntry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <imgui.h>
#include <string_view>
#include <utility>

int gAnimationPhase = 0;

namespace
{
// Below this world height the player has fallen out of the level.
constexpr float kFallLimit = -14.0f;

// The jump-phase events of the skeleton and the phase each one means.
constexpr std::array<std::pair<std::string_view, int>, 8> kPhaseEvents{{
    {"Anticipation", 1},
    {"Jump Anticipation", 2},
    {"End of the ascension", 3},
    {"Start_Jump_Loop", 4},
    {"End_Jump_Loop", 5},
    {"Mid_Air_Animation_End", 6},
    {"Fall_Loop_Start", 7},
    {"Fall_Loop_End", 8},
}};

float FrameTime()
{
    return static_cast<float>(FrameRateController::GetInstance()->mDeltaTime);
}

// FindComponent looks up by name and dynamic_cast checks the class, so null covers both a missing
// component and one of another class.
template <class T> T* ComponentNamed(const ZGameObject& owner, const char* typeName)
{
    return dynamic_cast<T*>(owner.FindComponent(typeName));
}

void AddTagOnce(ZGameObject& object, const std::string& tag)
{
    if (!object.HasTag(tag))
        object.mTags.push_back(tag);
}

// A box by its centre and half sizes.
struct HalfBox
{
    Vec2 centre;
    Vec2 half;
};

// Compares the centre distance with the summed half sizes on each axis. Touching edges count: half
// widths 0.5 and 1 overlap at a distance of exactly 1.5.
bool Overlaps(const HalfBox& a, const HalfBox& b)
{
    return std::fabs(b.centre.x - a.centre.x) <= a.half.x + b.half.x &&
           std::fabs(b.centre.y - a.centre.y) <= a.half.y + b.half.y;
}

// The floor's box as the ground probe sees it: the owner's local position
// with the collider's offset, the collider's world size.
bool FloorBox(const ZGameObject& floor, HalfBox& box)
{
    // On false the box is left unset, so callers must test the result before reading it.
    const auto* collider = ComponentNamed<Collider>(floor, "Collider");
    if (collider == nullptr || floor.mTransform == nullptr)
        return false;
    const Transform& local = floor.mTransform->mLocal;
    box.centre = {local.positionX + collider->mPositionOffset.x,
                  local.positionY + collider->mPositionOffset.y};
    // A HalfBox holds half sizes, so a collider 6 wide gives 3 here.
    box.half = {collider->mWorld.scaleX * 0.5f, collider->mWorld.scaleY * 0.5f};
    return true;
}

// Sets the slot's attachment unless it holds that one already; a missing
// slot, or a missing attachment when one is asked for, changes nothing.
void ShowAttachment(spine::Skeleton& skeleton, const std::string& slotName,
                    const std::string& attachmentName)
{
    spine::Slot* slot = skeleton.FindSlot(slotName);
    if (slot == nullptr)
        return;
    // An empty name keeps this null, and setting null below empties the slot.
    spine::Attachment* attachment = nullptr;
    if (!attachmentName.empty())
    {
        attachment = skeleton.GetAttachment(slotName, attachmentName);
        // Leaves the old attachment showing instead of blanking the slot when the name is not
        // found.
        if (attachment == nullptr)
            return;
    }
    if (slot->GetAttachment() != attachment)
        slot->SetAttachment(attachment);
}
} // namespace

// StretchMax and HookRangeBase must stay declared before HookRange, because members are
// initialised in declaration order. The defaults give 4.08 * 3.4 = 13.872, and changing either
// factor later does not update the range.
MovementStates::MovementStates() : HookRange(StretchMax * HookRangeBase) {}

// --- component ----------------------------------------------------------------

void MovementStates::Initialize()
{
    RegisterSelf();
    OwnerObject = mOwner;
    if (OwnerObject != nullptr)
    {
        AddTagOnce(*OwnerObject, "Player");
        Body = ComponentNamed<RigidBody>(*OwnerObject, "RigidBody");
        BodyCollider = ComponentNamed<Collider>(*OwnerObject, "Collider");
        Aim = ComponentNamed<Aiming>(*OwnerObject, "Aiming");
        Skeleton = ComponentNamed<SpineSkeletonComp>(*OwnerObject, "SpineSkeletonComp");
    }
    // Without a skeleton there is nothing to listen to; the table is still
    // built, and Update leaves it alone while a component is missing.
    if (Skeleton != nullptr && Skeleton->mAnimationState != nullptr)
        Skeleton->mAnimationState->SetListener(this);
    // Runs Idle's enter action at once, so the component pointers above have to be cached before
    // this call.
    BuildStateTable();
    SetMaskSkin(0);
    RespawnPoint = WorldPosition();
}

// The ending is tested before the component check, so it still runs when one of the four
// components is missing. SpawnEndFader switches mActive off, which stops both paths.
void MovementStates::Update()
{
    if (!mActive)
        return;
    if (LevelEnding)
    {
        UpdateEnding();
        return;
    }
    if (Body == nullptr || BodyCollider == nullptr || Aim == nullptr || Skeleton == nullptr)
        return;
    UpdatePlayer();
}

void MovementStates::UpdatePlayer()
{
    // The order of the steps matters: the states run last and so see this pass's stick, ground,
    // target and bone values.
    const float dt = FrameTime();
    StickX = InputManager::GetInstance()->AxisValue(0);
    Grounded = IsGrounded();
    InLight = IsInLight(); // with the arm origin of the last update

    // A NaN direction would spread into the target search, so it is replaced by straight ahead,
    // (1, 0) or (-1, 0) by the facing.
    Vec2 dir = Aim->AimDirection();
    if (std::isnan(dir.x))
        dir = {Facing, 0.0f};
    // Like the light test, this uses the arm origin from the previous pass; the new one is read
    // further down, after CatchFall may have moved the player.
    ZGameObject* found = Aim->FindTarget(HookRange, ArmOrigin, dir);
    // While something is already targeted by a throw, no other object is offered as the highlight.
    HighlightedTarget = ThrowTarget != nullptr ? nullptr : found;

    UpdateMask();
    // In the final level this can switch mActive off, but the rest of the current pass still runs;
    // the stop takes effect at the next Update.
    CatchFall();

    ArmOrigin = BoneWorldPosition("Arm_Cursed");
    HandPosition = BoneWorldPosition("Hand_Cursed");
    // Extrapolates the hand by one more pass of the same motion: from x 2.0 to 2.5 puts the tip at
    // 3.0.
    ArmTip = {2.0f * HandPosition.x - PreviousHand.x, 2.0f * HandPosition.y - PreviousHand.y};

    for (StateTable& table : StateTables)
        table.Update(dt);
    // Saved after the states have run, so during their update PreviousHand still holds the
    // previous pass's position.
    PreviousHand = HandPosition;
}

// Replaces the normal pass while LevelEnding is set. The state table is not stepped, so the arm's
// return is driven by a direct call, and horizontal speed is cleared on each pass.
void MovementStates::UpdateEnding()
{
    if (OwnerObject != nullptr)
        if (auto* body = OwnerObject->GetComponent<RigidBody>())
            body->mVelocity.x = 0.0f;
    ArmReturnUpdate(FrameTime());

    // An empty track has nothing left to play: the ending has played through.
    const spine::TrackEntry* entry = CurrentEntry(0);
    // Track time counts up from the start of the entry, so an animation running from 0 to 2
    // seconds is done once it reaches 2.
    if (entry == nullptr ||
        entry->GetTrackTime() >= entry->GetAnimationEnd() - entry->GetAnimationStart())
    {
        LevelEnding = false;
        SpawnEndFader();
    }
}

// MaskOn is the request and MaskTimer the time worn. Once MaskDuration is reached (5 seconds by
// default), the skin is cleared and the timer goes back to 0, so the next wearing gets its full
// time.
void MovementStates::UpdateMask()
{
    if (!MaskOn)
        return;
    SetMaskSkin(3);
    MaskTimer += FrameTime();
    if (MaskTimer >= MaskDuration)
    {
        SetMaskSkin(0);
        MaskOn = false;
        MaskTimer = 0.0f;
    }
}

// Moves a fallen player up and keeps x. From y = -14.5 the lift ends at 5.5, or at 45.5 in the
// level with the larger lift. Exactly -14 does not count as fallen.
void MovementStates::CatchFall()
{
    Vec2 position = WorldPosition();
    if (!(position.y < kFallLimit))
        return;
    const std::string& level = Editor::GetInstance()->mCurrentFile;
    if (level == "finallevel.json")
        SpawnEndFader();
    else
    {
        position.y += level == "vasijalevel.json" ? 60.0f : 20.0f;
        SetWorldPosition(position);
    }
    // Without this the speed gathered in the fall would carry on after the lift.
    if (Body != nullptr)
        Body->mVelocity = {0.0f, 0.0f};
}

// The script is stopped before anything can fail, so the player halts even when the owner has no
// transform or the fader cannot be loaded.
void MovementStates::SpawnEndFader()
{
    mActive = false;
    if (OwnerObject == nullptr || OwnerObject->mTransform == nullptr)
        return;
    // The fader comes with the level transitions; a data set without it
    // still stops the player.
    ZGameObject* fader = gObjectManager.LoadArchetype("fadertolast.json", OwnerObject->mSpace);
    if (fader == nullptr || fader->mTransform == nullptr)
        return;
    const Transform& player = OwnerObject->mTransform->mLocal;
    // Both blocks get the same values, so the fader's local and world placement agree from the
    // start.
    for (Transform* block : {&fader->mTransform->mLocal, &fader->mTransform->mWorld})
    {
        block->zOrder = 50.0f;
        block->positionX = player.positionX;
        block->positionY = player.positionY;
        block->scaleX = 800.0f;
        block->scaleY = 400.0f;
    }
    // The z order was changed after the fader was loaded, so the space's children have to be
    // sorted again.
    if (fader->mSpace != nullptr)
        fader->mSpace->SortChildrenByZ();
}

// --- animation events ----------------------------------------------------------

void MovementStates::Callback(spine::AnimationState* /*state*/, spine::EventType type,
                              spine::TrackEntry* /*entry*/, spine::Event* event)
{
    // Other notifications are dropped here, and the null test protects the GetData call.
    if (type == spine::EventType::Event && event != nullptr)
        OnAnimationEvent(type, event->GetData().GetName());
}

// Matches the name exactly, including case and spaces. An unknown name leaves the phase as it was.
// The phase is global, so with several players the last event from any of them wins.
void MovementStates::OnAnimationEvent(spine::EventType type, const std::string& eventName)
{
    if (type != spine::EventType::Event)
        return;
    for (const auto& [name, phase] : kPhaseEvents)
    {
        if (eventName != name)
            continue;
        gAnimationPhase = phase;
        // Only ever set here; this function does not clear it again.
        if (phase == 2)
            JumpEventSeen = true;
        return;
    }
}

// --- the table -------------------------------------------------------------------

void MovementStates::BuildStateTable()
{
    // Call this once per component. Each call appends a table; UpdatePlayer steps all of them, but
    // SetState and CurrentState use only the first.
    StateTable& table = StateTables.emplace_back();
    table.mOwner = this;
    using Self = MovementStates;
    // The entries are not in number order: Fall (3) is listed before Jump (2). A position in this
    // list therefore must not be used as a state number.
    table.mEntries = {
        MakeStateTableEntry<Self>(MoveState::Idle, this, &Self::IdleEnter, &Self::IdleUpdate,
                                  nullptr),
        MakeStateTableEntry<Self>(MoveState::Walk, this, &Self::WalkEnter, &Self::WalkUpdate,
                                  nullptr),
        MakeStateTableEntry<Self>(MoveState::Fall, this, &Self::FallEnter, &Self::FallUpdate,
                                  nullptr),
        MakeStateTableEntry<Self>(MoveState::Jump, this, &Self::JumpEnter, &Self::JumpUpdate,
                                  nullptr),
        MakeStateTableEntry<Self>(MoveState::HookHang, this, &Self::HookHangEnter,
                                  &Self::HookHangUpdate, nullptr),
        MakeStateTableEntry<Self>(MoveState::HookWindup, this, &Self::HookWindupEnter,
                                  &Self::HookWindupUpdate, nullptr),
        MakeStateTableEntry<Self>(MoveState::ArmThrow, this, &Self::ArmThrowEnter,
                                  &Self::ArmThrowUpdate, nullptr),
        MakeStateTableEntry<Self>(MoveState::Reel, this, &Self::ReelEnter, &Self::ReelUpdate,
                                  nullptr),
        MakeStateTableEntry<Self>(MoveState::ArmReturn, this, &Self::ArmReturnEnter,
                                  &Self::ArmReturnUpdate, nullptr),
    };
    // mCurrent and mNext point into mEntries, so they can be set only after the list is filled.
    // Making both Idle means no change is pending, which is why the enter action is called by
    // hand.
    StateTableEntry& idle = table.mEntries.front();
    table.mCurrent = &idle;
    table.mNext = &idle;
    idle.mEnter();
}

// A request made before the table exists is dropped.
void MovementStates::SetState(MoveState id)
{
    if (!StateTables.empty())
        StateTables.front().SetState(id);
}

std::int32_t MovementStates::CurrentState() const
{
    if (StateTables.empty() || StateTables.front().mCurrent == nullptr)
        return -1;
    return StateTables.front().mCurrent->mId;
}

// --- what the player touches --------------------------------------------------

bool MovementStates::IsGrounded() const
{
    // Tests a box around the player against every object tagged "Floor". The box is half the
    // player's width and its full height, shifted by FeetOffset: at y = 3 with scale 2 by 2 it is
    // 1 wide and spans y 2.25 to 4.25.
    if (OwnerObject == nullptr || OwnerObject->mTransform == nullptr)
        return false;
    const Transform& local = OwnerObject->mTransform->mLocal;
    const HalfBox probe{{local.positionX + FeetOffset.x, local.positionY + FeetOffset.y},
                        {local.scaleX * 0.25f, local.scaleY * 0.5f}};
    for (const ZGameObject* floor : FindAllWithTag("Floor"))
    {
        HalfBox box;
        if (FloorBox(*floor, box) && Overlaps(probe, box))
            return true;
    }
    return false;
}

bool MovementStates::IsInLight() const
{
    for (const ZGameObject* light : FindAllWithTag("Light"))
    {
        // A "Light" object without a Lighting lights nothing.
        // The exact type name: the component is a Lighting.
        const auto* lighting = static_cast<const Lighting*>(light->FindComponent("Lighting"));
        if (lighting == nullptr || !lighting->mActive || light->mTransform == nullptr)
            continue;
        const Transform& at = light->mTransform->mWorld;
        const float dx = at.positionX - ArmOrigin.x;
        const float dy = at.positionY - ArmOrigin.y;
        // The distance is compared squared, which avoids a square root. With factor 0.5 and radius
        // 10 the reach is 5, so a light 3 across and 4 up (9 + 16 = 25) still counts.
        const float reach = lighting->mReachFactor * lighting->mRadius;
        if (dx * dx + dy * dy <= reach * reach)
            return true;
    }
    return false;
}

Vec2 MovementStates::BoneWorldPosition(const std::string& boneName) const
{
    const spine::Bone* bone = Skeleton != nullptr && Skeleton->mSkeleton != nullptr
                                  ? Skeleton->mSkeleton->FindBone(boneName)
                                  : nullptr;
    if (bone == nullptr || OwnerObject == nullptr || OwnerObject->mTransform == nullptr)
        return WorldPosition();
    // Facing mirrors x before the owner's transform is applied: a bone at x 1.5 becomes -1.5 when
    // facing left. The matrix comes from the owner's local block, while the fallback above reads
    // the world block.
    const Vec2 inSkeleton{Facing * bone->GetWorldX(), bone->GetWorldY()};
    return TransformPoint(ModelMatrix(OwnerObject->mTransform->mLocal.As2D()), inSkeleton);
}

Vec2 MovementStates::WorldPosition() const
{
    if (OwnerObject == nullptr || OwnerObject->mTransform == nullptr)
        return {0.0f, 0.0f};
    const Transform& world = OwnerObject->mTransform->mWorld;
    return {world.positionX, world.positionY};
}

// Writes the world block only. IsGrounded and BoneWorldPosition read the local block, which this
// call does not touch.
void MovementStates::SetWorldPosition(Vec2 position)
{
    if (OwnerObject == nullptr || OwnerObject->mTransform == nullptr)
        return;
    Transform& world = OwnerObject->mTransform->mWorld;
    world.positionX = position.x;
    world.positionY = position.y;
}

// Numbers 1 to 4 show that mask with its effect; any other number empties both slots. The
// attachment names must match the skeleton data letter for letter, including the spaces around the
// slash in the effect's name.
void MovementStates::SetMaskSkin(int n)
{
    if (Skeleton == nullptr || Skeleton->mSkeleton == nullptr)
        return;
    spine::Skeleton& skeleton = *Skeleton->mSkeleton;
    if (n >= 1 && n <= 4)
    {
        ShowAttachment(skeleton, "Mask", "Mask/Mask " + std::to_string(n));
        ShowAttachment(skeleton, "FX", "Mask / Mask FX");
        return;
    }
    ShowAttachment(skeleton, "Mask", "");
    ShowAttachment(skeleton, "FX", "");
}

// --- movement -------------------------------------------------------------------

void MovementStates::FaceTarget()
{
    if (ThrowTarget == nullptr || ThrowTarget->mTransform == nullptr)
        return;
    const float dx = ThrowTarget->mTransform->mWorld.positionX - ArmOrigin.x;
    // The distance is cut to a whole number first: 1.3 becomes 1 and faces right, while 0.7
    // becomes 0 and faces left, as any negative distance does.
    const float s = std::trunc(dx) > 0.0f ? 1.0f : -1.0f;
    if (s != Facing)
        Face(s);
}

void MovementStates::Face(float x)
{
    if (x == 0.0f)
        return;
    // Pass 1 or -1. The value is kept as given and multiplies bone positions, and the flip
    // truncates it to an integer, so 0.5 would halve the offsets and give a flip of 0.
    Facing = x;
    if (Skeleton != nullptr)
        Skeleton->mFlip = static_cast<int>(x);
}

void MovementStates::Walk(float x)
{
    if (Body == nullptr)
        return;
    // The limit comes from a fresh ground test, while the hold check below uses the result cached
    // at the start of the pass.
    const float limit = IsGrounded() ? MaxGroundSpeed : MaxAirSpeed;
    if (Holding() && Grounded)
        Body->mVelocity.x = 0.0f;
    else if (Body->mDynamic)
        Body->mAcceleration.x += WalkAcceleration * x;
    // Limits the speed already reached; the acceleration added just above is not in it yet. A
    // player landing at 12 is cut to 8 by the next call on the ground.
    Body->mVelocity.x = std::clamp(Body->mVelocity.x, -limit, limit);
}

// The braking grows with speed and points against it: at 8 with the default factor 20 it adds
// -160, and it fades to nothing as the body comes to rest.
void MovementStates::Decelerate()
{
    if (Body != nullptr && Body->mDynamic)
        Body->mAcceleration.x += -Body->mVelocity.x * Deceleration;
}

void MovementStates::Impulse()
{
    if (Body == nullptr || !Body->mDynamic)
        return;
    // Scales the force by the frame rate: 1500 at 60 frames a second, 3000 at 120. Applied over
    // one frame, both add the same 25 to the speed, so the jump does not depend on the frame rate.
    const auto fps = static_cast<float>(FrameRateController::GetInstance()->mFps);
    Body->mAcceleration.y += JumpForce * fps * 0.016666668f;
}

// --- animation ------------------------------------------------------------------

spine::Animation* MovementStates::FindAnimation(const std::string& name) const
{
    return Skeleton != nullptr ? Skeleton->FindAnimation(name) : nullptr;
}

float MovementStates::AnimationLength(const std::string& name) const
{
    const spine::Animation* animation = FindAnimation(name);
    return animation != nullptr ? animation->GetDuration() : 0.0f;
}

spine::TrackEntry* MovementStates::CurrentEntry(int track) const
{
    if (Skeleton == nullptr || Skeleton->mAnimationState == nullptr)
        return nullptr;
    return Skeleton->mAnimationState->GetCurrent(track);
}

// An animation that is already current is neither restarted nor given the new loop flag. With no
// animation to play, the entry already on the track comes back, so a non-null result does not
// prove that the requested one is playing.
spine::TrackEntry* MovementStates::PlayAnimation(spine::Animation* animation, bool loop)
{
    spine::TrackEntry* current = CurrentEntry(0);
    if (animation == nullptr || Skeleton == nullptr || Skeleton->mAnimationState == nullptr ||
        (current != nullptr && current->GetAnimation() == animation))
        return current;
    return Skeleton->mAnimationState->SetAnimation(0, animation, loop);
}

spine::TrackEntry* MovementStates::Ensure(spine::Animation* animation, bool loop)
{
    return PlayAnimation(animation, loop);
}

void MovementStates::SetTimeScale(spine::TrackEntry* entry, float scale)
{
    if (entry != nullptr)
        entry->SetTimeScale(scale);
}

void MovementStates::QueueAnimation(int track, const std::string& name, bool loop, float delay)
{
    spine::Animation* animation = FindAnimation(name);
    // A found animation implies that Skeleton is set, so only the animation state still needs a
    // test.
    if (animation != nullptr && Skeleton->mAnimationState != nullptr)
        Skeleton->mAnimationState->AddAnimation(track, animation, loop, delay);
}

void MovementStates::ClearTrack(int track)
{
    if (Skeleton != nullptr && Skeleton->mAnimationState != nullptr)
        Skeleton->mAnimationState->ClearTrack(track);
}

float MovementStates::ArmSetupRotationNow() const
{
    const spine::Bone* bone = Skeleton != nullptr && Skeleton->mSkeleton != nullptr
                                  ? Skeleton->mSkeleton->FindBone("Arm_Cursed")
                                  : nullptr;
    return bone != nullptr ? bone->GetData().GetRotation() : 0.0f;
}

// Changes the bone's setup data, not its current pose. Setup data belongs to the skeleton data, so
// the new angle stays until it is set again and reaches every skeleton sharing that data.
void MovementStates::SetArmSetupRotation(float degrees)
{
    spine::Bone* bone = Skeleton != nullptr && Skeleton->mSkeleton != nullptr
                            ? Skeleton->mSkeleton->FindBone("Arm_Cursed")
                            : nullptr;
    if (bone != nullptr)
        bone->GetData().SetRotation(degrees);
}

// --- sounds -----------------------------------------------------------------------

void MovementStates::SpawnSound(const std::string& archetype, bool playOnce) const
{
    SoundEmitter* emitter = SpawnSoundArchetype(archetype, OwnerObject);
    if (emitter == nullptr || !playOnce)
        return;
    emitter->mPlay = true;
    emitter->mLoop = false;
}

// --- input --------------------------------------------------------------------------

int MovementStates::HorizontalInput() const
{
    // A is decided first: with D it cancels to 0, and alone it gives -1 even if the stick points
    // right. Next a stick pushed left wins over D. A stick at exactly the dead band, 0.25, counts
    // as centred.
    const InputManager& input = *InputManager::GetInstance();
    if (input.KeyDown(kScancodeA))
        return input.KeyDown(kScancodeD) ? 0 : -1;
    if (StickX < -DeadBand)
        return -1;
    if (input.KeyDown(kScancodeD) || StickX > DeadBand)
        return 1;
    return 0;
}

bool MovementStates::JumpPressed()
{
    InputManager& input = *InputManager::GetInstance();
    return input.KeyTriggered(kScancodeSpace) || input.ButtonTriggered(kPadButtonA);
}

bool MovementStates::HookPressed()
{
    InputManager& input = *InputManager::GetInstance();
    return input.KeyTriggered(kScancodeLeftShift) || input.ButtonTriggered(kPadButtonX);
}

bool MovementStates::Holding() const
{
    const InputManager& input = *InputManager::GetInstance();
    // The controller test comes first, so this is false on keyboard alone. Including the previous
    // poll means a release is seen one poll late.
    return input.mController != nullptr &&
           (input.mButtons[kPadRightShoulder] || input.mPrevButtons[kPadRightShoulder]);
}

void MovementStates::Inspect()
{
    ImGui::Separator();
    ImGui::TextUnformatted("MovementStates");
    if (ImGui::Button("Remove MovementStates"))
    {
        // Returns straight after the removal, so no member is touched once the component has been
        // taken off.
        RemoveUnrecorded();
        return;
    }
    ImGui::Separator();
}
