#include "game/AnimatorMGR.h"

#include "factory/Factory.h"
#include "game/Aiming.h"
#include "game/AltarComp.h"
#include "game/Animator.h"
#include "game/AntiLogo.h"
#include "game/BackToMenuCred.h"
#include "game/CameraMovement.h"
#include "game/ChangeDirMove.h"
#include "game/Checkpoint.h"
#include "game/Credits.h"
#include "game/Darkness.h"
#include "game/Door.h"
#include "game/EnemyBehavior.h"
#include "game/ExitComp.h"
#include "game/Fad.h"
#include "game/Fader.h"
#include "game/FloorComp.h"
#include "game/FullScreen.h"
#include "game/GamePlayTest.h"
#include "game/HookScript.h"
#include "game/HowToPlay.h"
#include "game/HowToPlayImage.h"
#include "game/KutxillaScript.h"
#include "game/LightFeedback.h"
#include "game/LightScript.h"
#include "game/Logo.h"
#include "game/MaskFeedback.h"
#include "game/MaskScript.h"
#include "game/MenuComp.h"
#include "game/Movement.h"
#include "game/MovementStates.h"
#include "game/NoButton.h"
#include "game/OptComp.h"
#include "game/OptionsButton.h"
#include "game/OptionsMenuComp.h"
#include "game/Parallax.h"
#include "game/Path2D.h"
#include "game/PressA.h"
#include "game/ProBut.h"
#include "game/Purple.h"
#include "game/Purple2.h"
#include "game/Purple3.h"
#include "game/Purple4.h"
#include "game/Purple5.h"
#include "game/QuitMenu.h"
#include "game/ResolutionChanger.h"
#include "game/RestartComp.h"
#include "game/ResumeGame.h"
#include "game/ReturnMenu.h"
#include "game/ReturningMenu.h"
#include "game/ReturningNoButton.h"
#include "game/ReturningYesButton.h"
#include "game/Skipper.h"
#include "game/SoundSlider.h"
#include "game/StartGame.h"
#include "game/TargetComp.h"
#include "game/TargetHighligher.h"
#include "game/Tentacle.h"
#include "game/VsyncOnOff.h"
#include "game/WallTrigger.h"
#include "game/Warper.h"
#include "game/WaterScript.h"
#include "game/WoodScript.h"
#include "game/YesButton.h"

#include <algorithm>

namespace
{
// The creators of the script types, in a fixed order: each registration links
// the class's record under its base's, and a record first made as a parent
// keeps no parent, so the order fixes the type tree: MaskScript, TargetComp,
// FloorComp, LightScript, Aiming, GamePlayTest, HookScript, Movement,
// CameraMovement, EnemyBehavior, KutxillaScript, WoodScript, WaterScript,
// WallTrigger, Parallax, ChangeDirMove, Path2D, MovementStates, Door,
// Checkpoint, Fader, Logo, Warper, TargetHighligher, AntiLogo, Fad,
// LightFeedback, OptComp, MenuComp, ResumeGame, RestartComp, ReturnMenu,
// ExitComp, Purple3, Purple4, MaskFeedback, AltarComp, Skipper,
// OptionsMenuComp, SoundSlider, Purple, Purple2, StartGame, OptionsButton,
// Credits, ProBut, ResolutionChanger, FullScreen, Tentacle, Darkness, PressA,
// BackToMenuCred, QuitMenu, YesButton, NoButton, ReturningMenu,
// ReturningNoButton, Purple5, ReturningYesButton, VsyncOnOff, HowToPlay,
// HowToPlayImage. (SoundSlider before ProBut leaves "ProBut" without a
// parent; MenuComp is registered by main first and keeps main's creator.)
void RegisterScriptCreators(Factory& factory)
{
    RegisterCreator<MaskScript>(factory);
    RegisterCreator<TargetComp>(factory);
    RegisterCreator<FloorComp>(factory);
    RegisterCreator<LightScript>(factory);
    RegisterCreator<Aiming>(factory);
    RegisterCreator<GamePlayTest>(factory);
    RegisterCreator<HookScript>(factory);
    RegisterCreator<Movement>(factory);
    RegisterCreator<CameraMovement>(factory);
    RegisterCreator<EnemyBehavior>(factory);
    RegisterCreator<KutxillaScript>(factory);
    RegisterCreator<WoodScript>(factory);
    RegisterCreator<WaterScript>(factory);
    RegisterCreator<WallTrigger>(factory);
    RegisterCreator<Parallax>(factory);
    RegisterCreator<ChangeDirMove>(factory);
    RegisterCreator<Path2D>(factory);
    RegisterCreator<MovementStates>(factory);
    RegisterCreator<Door>(factory);
    RegisterCreator<Checkpoint>(factory);
    RegisterCreator<Fader>(factory);
    RegisterCreator<Logo>(factory);
    RegisterCreator<Warper>(factory);
    RegisterCreator<TargetHighligher>(factory);
    RegisterCreator<AntiLogo>(factory);
    RegisterCreator<Fad>(factory);
    RegisterCreator<LightFeedback>(factory);
    RegisterCreator<OptComp>(factory);
    RegisterCreator<MenuComp>(factory);
    RegisterCreator<ResumeGame>(factory);
    RegisterCreator<RestartComp>(factory);
    RegisterCreator<ReturnMenu>(factory);
    RegisterCreator<ExitComp>(factory);
    RegisterCreator<Purple3>(factory);
    RegisterCreator<Purple4>(factory);
    RegisterCreator<MaskFeedback>(factory);
    RegisterCreator<AltarComp>(factory);
    RegisterCreator<Skipper>(factory);
    RegisterCreator<OptionsMenuComp>(factory);
    RegisterCreator<SoundSlider>(factory);
    RegisterCreator<Purple>(factory);
    RegisterCreator<Purple2>(factory);
    RegisterCreator<StartGame>(factory);
    RegisterCreator<OptionsButton>(factory);
    RegisterCreator<Credits>(factory);
    RegisterCreator<ProBut>(factory);
    RegisterCreator<ResolutionChanger>(factory);
    RegisterCreator<FullScreen>(factory);
    RegisterCreator<Tentacle>(factory);
    RegisterCreator<Darkness>(factory);
    RegisterCreator<PressA>(factory);
    RegisterCreator<BackToMenuCred>(factory);
    RegisterCreator<QuitMenu>(factory);
    RegisterCreator<YesButton>(factory);
    RegisterCreator<NoButton>(factory);
    RegisterCreator<ReturningMenu>(factory);
    RegisterCreator<ReturningNoButton>(factory);
    RegisterCreator<Purple5>(factory);
    RegisterCreator<ReturningYesButton>(factory);
    RegisterCreator<VsyncOnOff>(factory);
    RegisterCreator<HowToPlay>(factory);
    RegisterCreator<HowToPlayImage>(factory);
}
} // namespace

AnimatorMGR::WalkScope::WalkScope(AnimatorMGR& manager) : mManager(manager)
{
    ++mManager.mWalkDepth;
}

AnimatorMGR::WalkScope::~WalkScope()
{
    if (--mManager.mWalkDepth > 0)
        return;
    mManager.mTickedList.remove(nullptr);
    mManager.mAlwaysList.remove(nullptr);
}

void AnimatorMGR::RemoveFrom(std::list<Animator*>& list, Animator* script)
{
    if (mWalkDepth == 0)
    {
        list.remove(script);
        return;
    }
    // Unlinking would invalidate the walk's position.
    std::replace(list.begin(), list.end(), script, static_cast<Animator*>(nullptr));
}

void AnimatorMGR::Update()
{
    const WalkScope walk(*this);
    // end() is read again after every tick, so entries appended by a tick are
    // reached in this pass. A tick may free its own script, which is not
    // touched again after it.
    for (auto it = mTickedList.begin(); it != mTickedList.end(); ++it)
        if (Animator* script = *it)
            script->Tick();
}

bool AnimatorMGR::Initialize()
{
    RegisterScriptCreators(*Factory::GetInstance());
    return true;
}

void AnimatorMGR::TickAlways()
{
    const WalkScope walk(*this);
    for (auto it = mAlwaysList.begin(); it != mAlwaysList.end(); ++it)
        if (Animator* script = *it)
            script->Update();
}

void AnimatorMGR::Register(Animator* script)
{
    if (script == nullptr)
        return;
    if (std::find(mTickedList.begin(), mTickedList.end(), script) == mTickedList.end())
        mTickedList.push_back(script);
}

void AnimatorMGR::Unregister(Animator* script)
{
    if (script != nullptr)
        RemoveFrom(mTickedList, script);
}

void AnimatorMGR::AddAlways(Animator* script)
{
    // A null entry would read as a blank left by a removal.
    if (script != nullptr)
        mAlwaysList.push_back(script);
}

void AnimatorMGR::RemoveAlways(Animator* script)
{
    if (script != nullptr)
        RemoveFrom(mAlwaysList, script);
}

void AnimatorMGR::Forget(Animator* script)
{
    Unregister(script);
    RemoveAlways(script);
}
