// What start-up makes known to the Factory and the type registry, in a
// process of its own so that no other test has made a type record first:
// the registrations of start-up run in its order, then every name is
// checked for its creator, its class and its record's parent.
#include "core/GameLoop.h"
#include "factory/Factory.h"
#include "factory/TypeRegistry.h"
#include "game/Animator.h"
#include "game/AnimatorMGR.h"
#include "graphics/GraphicsManager.h"
#include "physics/PhysicsSystem.h"
#include "resourcemanager/ResourceManager.h"
#include "support/RepositoryData.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace
{
// Who registers a creator at start-up, in start-up order.
enum class Registrar
{
    // The order of the enumerators is the order of start-up: NamesUpTo compares them with <=, so a
    // new registrar must be placed where its step runs.
    Main,        // RegisterMainCreators
    AnimatorMGR, // AnimatorMGR::Initialize
    Physics,     // PhysicsSystem::Initialize
    Graphics,    // GraphicsManager::Initialize
};

// What one name should lead to. `parent` is about the type record and `script` about the C++
// class, and the two can differ: ProBut has no parent record, yet its component is an Animator.
struct Registered
{
    // For a name registered twice, the registrar that comes first: MenuComp counts for Main, so
    // the names added by AnimatorMGR leave it out.
    Registrar by;
    std::string name;
    std::string parent; // "" for none
    bool script;
};

// Every creator start-up registers, each with the registrar that adds the
// name first.
const std::vector<Registered>& AllRegistered()
{
    using enum Registrar;
    static const std::vector<Registered> all = {
        {Main, "SoundEmitter", "IComp", false},
        {Main, "SoundListener", "IComp", false},
        {Main, "Tilemap", "IComp", false},
        {Main, "MenuComp", "Animator", true}, // AnimatorMGR's comes second and is dropped
        {Main, "GameplaySound", "Animator", true},
        {Main, "CrunchyFloor", "Animator", true},
        {Main, "VasijaComp", "Animator", true},
        {Main, "LightSwitch", "Animator", true},
        {Main, "Guide", "Animator", true},

        {AnimatorMGR, "MaskScript", "Animator", true},
        {AnimatorMGR, "TargetComp", "Animator", true},
        {AnimatorMGR, "FloorComp", "Animator", true},
        {AnimatorMGR, "LightScript", "Animator", true},
        {AnimatorMGR, "Aiming", "Animator", true},
        {AnimatorMGR, "GamePlayTest", "Animator", true},
        {AnimatorMGR, "HookScript", "Animator", true},
        {AnimatorMGR, "Movement", "Animator", true},
        {AnimatorMGR, "CameraMovement", "Animator", true},
        {AnimatorMGR, "EnemyBehavior", "Animator", true},
        {AnimatorMGR, "KutxillaScript", "Animator", true},
        {AnimatorMGR, "WoodScript", "Animator", true},
        {AnimatorMGR, "WaterScript", "Animator", true},
        {AnimatorMGR, "WallTrigger", "Animator", true},
        {AnimatorMGR, "Parallax", "Animator", true},
        {AnimatorMGR, "ChangeDirMove", "Animator", true},
        {AnimatorMGR, "Path2D", "Animator", true},
        {AnimatorMGR, "MovementStates", "Animator", true},
        {AnimatorMGR, "Door", "Animator", true},
        {AnimatorMGR, "Checkpoint", "Animator", true},
        {AnimatorMGR, "Fader", "Animator", true},
        {AnimatorMGR, "Logo", "Fader", true},
        {AnimatorMGR, "Warper", "Logo", true},
        {AnimatorMGR, "TargetHighligher", "Animator", true},
        {AnimatorMGR, "AntiLogo", "Logo", true},
        {AnimatorMGR, "Fad", "AntiLogo", true},
        {AnimatorMGR, "LightFeedback", "Animator", true},
        {AnimatorMGR, "OptComp", "Animator", true},
        {AnimatorMGR, "ResumeGame", "OptComp", true},
        {AnimatorMGR, "RestartComp", "OptComp", true},
        {AnimatorMGR, "ReturnMenu", "OptComp", true},
        {AnimatorMGR, "ExitComp", "OptComp", true},
        {AnimatorMGR, "Purple3", "OptComp", true},
        {AnimatorMGR, "Purple4", "OptComp", true},
        {AnimatorMGR, "MaskFeedback", "Animator", true},
        {AnimatorMGR, "AltarComp", "Animator", true},
        {AnimatorMGR, "Skipper", "Animator", true},
        {AnimatorMGR, "OptionsMenuComp", "Animator", true},
        // Before ProBut: "ProBut" is made as its parent and keeps no parent.
        {AnimatorMGR, "SoundSlider", "ProBut", true},
        {AnimatorMGR, "Purple", "OptComp", true},
        {AnimatorMGR, "Purple2", "OptComp", true},
        {AnimatorMGR, "StartGame", "OptComp", true},
        {AnimatorMGR, "OptionsButton", "OptComp", true},
        {AnimatorMGR, "Credits", "OptComp", true},
        {AnimatorMGR, "ProBut", "", true},
        {AnimatorMGR, "ResolutionChanger", "OptComp", true},
        {AnimatorMGR, "FullScreen", "OptComp", true},
        {AnimatorMGR, "Tentacle", "Animator", true},
        {AnimatorMGR, "Darkness", "Animator", true},
        {AnimatorMGR, "PressA", "Animator", true},
        {AnimatorMGR, "BackToMenuCred", "Animator", true},
        {AnimatorMGR, "QuitMenu", "OptionsMenuComp", true},
        {AnimatorMGR, "YesButton", "OptComp", true},
        {AnimatorMGR, "NoButton", "OptComp", true},
        {AnimatorMGR, "ReturningMenu", "OptionsMenuComp", true},
        {AnimatorMGR, "ReturningNoButton", "OptComp", true},
        {AnimatorMGR, "Purple5", "OptComp", true},
        {AnimatorMGR, "ReturningYesButton", "OptComp", true},
        {AnimatorMGR, "VsyncOnOff", "OptComp", true},
        {AnimatorMGR, "HowToPlay", "OptComp", true},
        {AnimatorMGR, "HowToPlayImage", "OptComp", true},

        {Physics, "RigidBody", "IComp", false},
        {Physics, "Collider", "IComp", false},

        {Graphics, "Renderable", "IComp", false},
        {Graphics, "TextComponent", "IComp", false},
        {Graphics, "ParticleEmitter", "IComp", false},
        {Graphics, "Camera", "IComp", false},
        {Graphics, "SpineSkeletonComp", "Renderable", false},
        {Graphics, "Lighting", "Renderable", false},
        {Graphics, "AlphaComp", "IComp", false},
    };
    return all;
}

// The names the Factory should hold once `last` has run, including those of the steps before it.
// For Physics that is 9 + 61 + 2 = 72.
std::set<std::string> NamesUpTo(Registrar last)
{
    std::set<std::string> names;
    for (const Registered& entry : AllRegistered())
        if (entry.by <= last)
            names.insert(entry.name);
    return names;
}

// A copy of the names the Factory holds now, so a set taken after one step does not change when a
// later step registers more. The order of registration is lost in the set.
std::set<std::string> FactoryNames()
{
    std::set<std::string> names;
    for (const auto& [name, creator] : Factory::GetInstance()->Creators())
        names.insert(name);
    return names;
}

// Gives "" for a record without a parent, the same mark the table uses, so the two compare
// directly. `record` must not be null; callers assert that first.
std::string ParentName(const TypeRecord* record)
{
    return record->parent != nullptr ? record->parent->name : std::string();
}

// The record of `name`; null when nothing made one.
const TypeRecord* RecordOf(const std::string& name)
{
    // find() adds nothing, so asking for an unknown name does not create its record. The address
    // of the stored record is returned, not a copy, because the tests compare it with what
    // GetType() gives.
    const auto found = TypeRegistry().find(name);
    return found != TypeRegistry().end() ? &found->second : nullptr;
}

// The names from `name` up its parent links.
std::vector<std::string> ChainOf(const std::string& name)
{
    // The name itself comes first and the topmost parent last, as in Warper, Logo, Fader,
    // Animator. A name without a record gives an empty chain.
    std::vector<std::string> chain;
    for (const TypeRecord* record = RecordOf(name); record != nullptr; record = record->parent)
        chain.push_back(record->name);
    return chain;
}

// The registrations go into process-wide instances, so they run once for the suite, and the tests
// read the sets of names kept from that run.
class StartUpRegistration : public ::testing::Test
{
protected:
    // Start-up's registrations, in its order, with the Factory's names
    // after each.
    static void SetUpTestSuite()
    {
        // Some creators load files (the default skeleton, the font) from
        // "Data": give them a scratch one with the skeleton exports.
        sScratch = std::make_unique<ScratchDirectory>();
        // Creating a link does not create missing parent folders, so the scratch folder must
        // already have its Data folder here. Fonts, in contrast, is made below with any parents it
        // lacks.
        std::filesystem::create_directory_symlink(RepositoryData() / "Spine",
                                                  sScratch->Path() / "Data" / "Spine");
        const std::filesystem::path fonts = sScratch->Path() / "Data" / "Fonts";
        std::filesystem::create_directories(fonts);
        const std::filesystem::path font = RepositoryData() / "Fonts" / "ProggyClean.ttf";
        // copy_file throws when its source is missing, which would fail the set-up of the whole
        // suite; without the font the set-up simply goes on.
        if (std::filesystem::exists(font)) // written by the build
            std::filesystem::copy_file(font, fonts / font.filename());

        ResourceManager::GetInstance()->Initialize();
        RegisterMainCreators(*Factory::GetInstance());
        // Each set has to be taken before the next step runs, or it would hold that step's names
        // as well and the check of each registrar's share would fail.
        sNamesAfter[Registrar::Main] = FactoryNames();
        // Has to follow RegisterMainCreators: both register MenuComp, and the first registration
        // is the one that stays.
        AnimatorMGR::GetInstance()->Initialize();
        sNamesAfter[Registrar::AnimatorMGR] = FactoryNames();
        PhysicsSystem::GetInstance()->Initialize();
        sNamesAfter[Registrar::Physics] = FactoryNames();
        GraphicsManager::GetInstance()->Initialize();
        sNamesAfter[Registrar::Graphics] = FactoryNames();
    }
    // The scratch folder stays until the last test is done, because the tests create components
    // themselves and some creators read files from it.
    static void TearDownTestSuite() { sScratch.reset(); }

    static inline std::unique_ptr<ScratchDirectory> sScratch;
    // Keyed by the step just finished. Reading a step that was never stored gives an empty set,
    // which then shows up as a mismatch.
    static inline std::map<Registrar, std::set<std::string>> sNamesAfter;
};
} // namespace

TEST_F(StartUpRegistration, TheFactoryHolds79NamesEachOnce67OfThemScripts)
{
    std::set<std::string> distinct;
    int scripts = 0;
    for (const Registered& entry : AllRegistered())
    {
        // insert() reports false for a name already in the set. EXPECT lets the loop go on, so one
        // run lists every duplicate.
        EXPECT_TRUE(distinct.insert(entry.name).second) << entry.name << " listed twice";
        scripts += entry.script ? 1 : 0;
    }
    // The table is checked against its own totals first, so a slip in the table stops the test
    // before the Factory is compared with it. The scripts are 6 from Main and 61 from AnimatorMGR.
    ASSERT_EQ(distinct.size(), 79u);
    ASSERT_EQ(scripts, 67);

    EXPECT_EQ(Factory::GetInstance()->Creators().size(), 79u);
    // Equal counts could still hide one missing name and one extra; comparing the sets shows which
    // names differ.
    EXPECT_EQ(FactoryNames(), distinct);
}

TEST_F(StartUpRegistration, EachRegistrarAddsItsNamesInStartUpOrder)
{
    for (const Registrar step :
         {Registrar::Main, Registrar::AnimatorMGR, Registrar::Physics, Registrar::Graphics})
    {
        // A failure names the step by its number: 0 for Main up to 3 for Graphics.
        SCOPED_TRACE(static_cast<int>(step));
        EXPECT_EQ(sNamesAfter[step], NamesUpTo(step));
    }
    // main's 9, the 62 scripts less MenuComp, 2 bodies, 7 graphics.
    EXPECT_EQ(sNamesAfter[Registrar::Main].size(), 9u);
    // 9 + 61: the 62nd script, MenuComp, is already among main's nine.
    EXPECT_EQ(sNamesAfter[Registrar::AnimatorMGR].size(), 70u);
    EXPECT_EQ(sNamesAfter[Registrar::Physics].size(), 72u);
}

TEST_F(StartUpRegistration, EveryNameCreatesAFreshComponentWhoseRecordBearsIt)
{
    for (const Registered& entry : AllRegistered())
    {
        SCOPED_TRACE(entry.name);
        // The unique_ptr takes ownership, so each component is destroyed before the next name is
        // tried.
        std::unique_ptr<IComp> made = Factory::GetInstance()->CreateComponent(entry.name.c_str());
        // A null result ends the whole test, as the lines below read through the pointer; the
        // names after it are then not tried.
        ASSERT_NE(made, nullptr);
        // Compares addresses: the component must point at the registry's own record, not at
        // another one with the same name.
        EXPECT_EQ(made->GetType(), RecordOf(entry.name));
        EXPECT_EQ(made->GetType()->name, entry.name);
        EXPECT_EQ(made->mOwner, nullptr);
        EXPECT_TRUE(made->mActive);
        // Checked both ways: a script must be an Animator, and a component such as Camera must not
        // be one.
        EXPECT_EQ(dynamic_cast<Animator*>(made.get()) != nullptr, entry.script);
    }
}

TEST_F(StartUpRegistration, EveryRecordLiesUnderItsRegisteredParent)
{
    for (const Registered& entry : AllRegistered())
    {
        SCOPED_TRACE(entry.name);
        const TypeRecord* record = RecordOf(entry.name);
        ASSERT_NE(record, nullptr);
        // For example "Fader" for Logo, and "" for ProBut.
        EXPECT_EQ(ParentName(record), entry.parent);
    }
    // Names that are only ever parents have no parent of their own.
    for (const char* onlyParent : {"IComp", "Animator", "ProBut"})
    {
        // IComp and Animator have no creator and so are not in the table, which means the loop
        // above never looks at their own records. With no parent on Animator, a script's chain
        // stops there and does not reach IComp.
        SCOPED_TRACE(onlyParent);
        const TypeRecord* record = RecordOf(onlyParent);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->parent, nullptr);
    }
}

TEST_F(StartUpRegistration, TheChainsThatLookupsFollowEndWhereTheOrderLeftThem)
{
    // Whole chains are compared, so a link that is missing, added or out of order fails, even
    // where each name has some parent.
    EXPECT_EQ(ChainOf("Fad"),
              (std::vector<std::string>{"Fad", "AntiLogo", "Logo", "Fader", "Animator"}));
    EXPECT_EQ(ChainOf("Warper"), (std::vector<std::string>{"Warper", "Logo", "Fader", "Animator"}));
    // A SoundSlider counts as a ProBut, not as an OptComp.
    EXPECT_EQ(ChainOf("SoundSlider"), (std::vector<std::string>{"SoundSlider", "ProBut"}));
    EXPECT_EQ(ChainOf("QuitMenu"),
              (std::vector<std::string>{"QuitMenu", "OptionsMenuComp", "Animator"}));
    EXPECT_EQ(ChainOf("Lighting"), (std::vector<std::string>{"Lighting", "Renderable", "IComp"}));
    // The first record is the one tested and the second the possible base. Fad reaches Fader
    // through AntiLogo and Logo, so the check has to follow more than one link.
    EXPECT_FALSE(IsSameOrDerived(RecordOf("SoundSlider"), RecordOf("OptComp")));
    EXPECT_TRUE(IsSameOrDerived(RecordOf("Fad"), RecordOf("Fader")));
}

TEST_F(StartUpRegistration, NamesWithoutACreatorMakeNothing)
{
    // Having a record is not enough to be created: IComp and Animator have one but no creator. The
    // last two names show that the match is exact, as MenuComp and Tentacle differ from them only
    // by case or by one letter.
    for (const char* name :
         {"Animator", "State", "TransformComp", "IComp", "menucomp", "Tentacles"})
        EXPECT_EQ(Factory::GetInstance()->CreateComponent(name), nullptr) << name;
}
