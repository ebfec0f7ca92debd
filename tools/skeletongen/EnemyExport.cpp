// The guards. The default skin is the helmeted guard; "Enemy_1".."Enemy_5"
// swap head, jacket and coat (the coat as linked meshes of the default one).
// The lit hand light lives on the second page, between slots of the first,
// so drawing it switches pages twice.
#include "Cycles.h"
#include "EnemyParts.h"
#include "Exports.h"
#include "PartPainting.h"
#include "Pose.h"

#include <cmath>

namespace
{
namespace parts = enemy_parts;

// Resolution of the pictures: a part 100 design units long is painted 50 pixels long. Regions and
// meshes take their sizes in design units, so a change here alters sharpness and atlas use, not
// the size of the figure. The light glow uses its own, lower value.
constexpr double kPixelsPerUnit = 0.5;

// A bone's offset and rotation are relative to its parent, and parents are listed before their
// children. The hips are turned 90 degrees, so along the spine x runs up and positive y lies
// behind the figure: Arm_Back at (135, 14) on the torso, which starts at height 290, ends up at x
// -14, height 425.
void BuildRig(Rig& rig)
{
    rig.AddBone("root", "", 0, 0, 0, 0);
    rig.AddBone("hips", "root", 0, 270, 90, 30);
    rig.AddBone("torso", "hips", 20, 0, 0, 150);
    rig.AddBone("neck", "torso", 150, 0, 0, 20);
    rig.AddBone("head", "neck", 20, 0, 0, 110);
    // The head starts at height 460, so this bone sits at 590, almost at the middle of the stars
    // picture (592), and the ring spins about its own centre. The -90 undoes the upright direction
    // of the spine.
    rig.AddBone("Stars", "head", 130, 0, -90, 40);
    rig.AddBone("Arm_Back", "torso", 135, 14, 180, 100);
    rig.AddBone("Forearm_Back", "Arm_Back", 100, 0, 0, 90);
    rig.AddBone("Hand_Back", "Forearm_Back", 90, 0, 0, 40);
    for (const char* side : {"Back", "Front"})
    {
        const std::string s = side;
        rig.AddBone("Thigh_" + s, "hips", 0, s == "Back" ? 14 : -14, 180, 135);
        rig.AddBone("Shin_" + s, "Thigh_" + s, 135, 0, 0, 120);
        // The 180 of the thigh points the leg down; this 90 turns the foot from down to facing
        // right.
        rig.AddBone("Foot_" + s, "Shin_" + s, 120, 0, 90, 55);
    }
    rig.AddBone("Arm_Front", "torso", 135, -8, 180, 100);
    rig.AddBone("Forearm_Front", "Arm_Front", 100, 0, 0, 90);
    rig.AddBone("Hand_Front", "Forearm_Front", 90, 0, 0, 40);
    rig.AddBone("Lamp", "Hand_Front", 28, 0, 0, 60);
    rig.AddBone("Glow", "Lamp", 55, 0, 0, 0);
}

std::string SkinName(int look)
{
    return "Enemy_" + std::to_string(look);
}

// Fills the slots from back to front, so the order of these calls decides what covers what.
// Positions are those of the standing figure, not offsets from the bone: Arm_Back runs from height
// 425 down to 325 and its picture is centred at 375. If a bone moves in BuildRig, the matching
// position here has to move too.
void BuildAttachments(Export& e)
{
    Rig& rig = e.rig;
    const double ppu = kPixelsPerUnit;
    AddRegion(e, "Arm_Back", "Arm_Back", "upper_arm_back", parts::UpperArm(ppu, true), {-14, 375},
              parts::kUpperArm);
    AddRegion(e, "Forearm_Back", "Forearm_Back", "forearm_back", parts::Forearm(ppu, true),
              {-14, 280}, parts::kForearm);
    AddRegion(e, "Hand_Back", "Hand_Back", "hand_back", parts::Hand(ppu, true), {-14, 215},
              parts::kHand);
    // The back leg is added first so that the front leg covers it. The x of 14 or -14 matches the
    // sideways offsets of the thigh bones.
    for (const char* side : {"Back", "Front"})
    {
        const std::string s = side;
        const bool back = s == "Back";
        const double x = back ? -14 : 14;
        const std::string suffix = back ? "_back" : "";
        AddRegion(e, "Thigh_" + s, "Thigh_" + s, "thigh" + suffix, parts::Thigh(ppu, back),
                  {x, 203}, parts::kThigh);
        AddRegion(e, "Shin_" + s, "Shin_" + s, "shin" + suffix, parts::Shin(ppu, back), {x, 75},
                  parts::kShin);
        AddRegion(e, "Foot_" + s, "Foot_" + s, "foot" + suffix, parts::Boot(ppu, back),
                  {x + 26, 18}, parts::kBoot);
    }

    // Coat tails from the waist to the knees: the top follows the hips, the
    // hem half of each thigh, so it swings between the legs.
    rig.AddSlot({"Coat", "hips", "coat", "", ""});
    Strip coat;
    // Seven rows from waist to knees, drifting back and widening on the way down. The middle row,
    // t = 0.5, is centred at (-9, 207.5) with a half width of 67.
    for (int i = 0; i <= 6; ++i)
    {
        const double t = i / 6.0;
        coat.centre.push_back({-4.0 - 10.0 * t, 305.0 - 195.0 * t});
        coat.halfWidth.push_back(56.0 + 22.0 * t);
    }
    // The centre line runs down the middle of the picture, and half a picture to either side
    // reaches its edges, so the strip uses the whole width and height.
    coat.uvStart = {0.5, 0.0};
    coat.uvEnd = {0.5, 1.0};
    coat.uvAcross = {0.5, 0.0};
    // The weights at each anchor sum to 1. Because the hem takes half of either thigh, equal and
    // opposite leg swings largely cancel sideways, while a swing of both legs together carries it
    // along.
    coat.anchors = {{{{"hips", 1.0}}, 0.15}, {{{"Thigh_Front", 0.5}, {"Thigh_Back", 0.5}}, 0.85}};
    rig.Attach("default", "Coat", "coat",
               rig.Mesh("hips", "coat_navy", BuildStrip(coat), parts::kCoat[0], parts::kCoat[1]));
    e.atlas.Add("coat_navy", parts::Coat(ppu, 0));

    rig.AddSlot({"Torso", "torso", "torso", "", ""});
    rig.AddSlot({"Head", "head", "head", "", ""});
    rig.Attach("default", "Torso", "torso",
               rig.Region("torso", "torso_armour", {2, 360}, parts::kTorso[0], parts::kTorso[1]));
    rig.Attach("default", "Head", "head",
               rig.Region("head", "head_helmet", {6, 515}, parts::kHead[0], parts::kHead[1]));
    e.atlas.Add("torso_armour", parts::Torso(ppu, 0));
    e.atlas.Add("head_helmet", parts::Head(ppu, 0));
    // Look 0 is already in the default skin, so the loop starts at 1. The other looks reuse the
    // slot and attachment names "torso", "head" and "coat", which lets a skin swap the picture
    // without any change to the animations.
    for (int look = 1; look < parts::kLooks; ++look)
    {
        const std::string n = std::to_string(look);
        rig.Attach(SkinName(look), "Torso", "torso",
                   rig.Region("torso", "torso_" + n, {2, 360}, parts::kTorso[0], parts::kTorso[1]));
        rig.Attach(SkinName(look), "Head", "head",
                   rig.Region("head", "head_" + n, {6, 515}, parts::kHead[0], parts::kHead[1]));
        // Refers to the mesh "coat" of the default skin, so the default one must keep that name,
        // and its shape and weights serve all looks. Only the picture differs.
        rig.Attach(
            SkinName(look), "Coat", "coat",
            LinkedMeshAttachment{"coat", "default", "coat_" + n, parts::kCoat[0], parts::kCoat[1]});
        e.atlas.Add("torso_" + n, parts::Torso(ppu, look));
        e.atlas.Add("head_" + n, parts::Head(ppu, look));
        e.atlas.Add("coat_" + n, parts::Coat(ppu, look));
    }

    AddRegion(e, "Stars", "Stars", "stars", parts::Stars(ppu), {0, 592}, parts::kStars, false);
    // The hand light: the glow and the lit lantern on page 2.
    rig.AddSlot({"Glow", "Glow", "", "additive", ""});
    // The glow belongs to its own bone, 55 units along the lamp, so Handlight_ON can scale the
    // light without scaling the lantern.
    rig.Attach("default", "Glow", "light_glow",
               rig.Region("Glow", "light_glow", {8, 160}, parts::kGlow[0], parts::kGlow[1]));
    // Painted at 0.16 pixels per unit instead of 0.5, about a tenth of the pixels. The picture
    // holds only soft glows, and the region above keeps its size in design units.
    e.atlas.Add("light_glow", parts::LightGlow(0.16), 1);
    rig.AddSlot({"Lamp", "Lamp", "", "", ""});
    rig.Attach("default", "Lamp", "lamp",
               rig.Region("Lamp", "lamp", {8, 160}, parts::kLamp[0], parts::kLamp[1]));
    // Same slot, place and size as the unlit lamp, so switching from one to the other makes no
    // jump.
    rig.Attach("default", "Lamp", "lamp_lit",
               rig.Region("Lamp", "lamp_lit", {8, 160}, parts::kLamp[0], parts::kLamp[1]));
    e.atlas.Add("lamp", parts::Lamp(ppu, false));
    e.atlas.Add("lamp_lit", parts::Lamp(ppu, true), 1);

    // The front arm is added after the lamp, so the hand is drawn over its handle.
    AddRegion(e, "Arm_Front", "Arm_Front", "upper_arm", parts::UpperArm(ppu, false), {8, 375},
              parts::kUpperArm);
    AddRegion(e, "Forearm_Front", "Forearm_Front", "forearm", parts::Forearm(ppu, false), {8, 280},
              parts::kForearm);
    AddRegion(e, "Hand_Front", "Hand_Front", "hand", parts::Hand(ppu, false), {8, 215},
              parts::kHand);
}

// What the hand light on track 1 keys; every track-0 animation keys it too,
// so clearing track 1 leaves no raised arm and no lamp behind.
void KeyHandLightProperties(AnimationDef& a, bool showsLamp, bool showsStars)
{
    // Must run after the animation has its own tracks: a bone that already rotates is left alone,
    // and the others get a single key at 0. In Walk the arm and forearm have cycles, so only
    // Hand_Front and Lamp are filled in. A bone added to Handlight_ON belongs in this list as
    // well.
    for (const char* bone : {"Arm_Front", "Forearm_Front", "Hand_Front", "Lamp"})
        if (!a.HasBoneTrack(bone, "rotate"))
            a.Rotate(bone, {{0.0, 0.0}});
    if (!a.HasBoneTrack("Glow", "scale"))
        a.Scale("Glow", {{0.0, 1.0, 1.0}});
    // The slots are not checked as the bones are; the caller says by flag that it has keyed the
    // lamp or the stars itself. Passing false there would add a second, hiding key list for the
    // same slot.
    if (!showsLamp)
        a.Show("Lamp", {{0.0, std::nullopt}});
    a.Show("Glow", {{0.0, std::nullopt}});
    if (!showsStars)
        a.Show("Stars", {{0.0, std::nullopt}});
}

// The rest pose that the reactions build on. Positive angles swing a hanging limb forward and tip
// the upright torso and head back. The lamp's angle cancels those of the arm chain, 4 + 6 + 0 - 10
// = 0, so it hangs straight down.
Pose Stand()
{
    return Pose()
        .R("Arm_Front", 4)
        .R("Forearm_Front", 6)
        .R("Hand_Front", 0)
        .R("Lamp", -10)
        .R("Arm_Back", 4)
        .R("Forearm_Back", 6);
}

// Adds arms to the shared leg and body cycle, all with the same duration and sample count so the
// parts stay in step.
void AddWalk(Export& e)
{
    AnimationDef& a = e.Animation("Walk");
    const double d = 1.0;
    const int n = 8;
    AddWalkCycle(a, d, n,
                 {.thighSwing = 22.0,
                  .kneeBend = -17.0,
                  .kneeSwing = 15.0,
                  .footTilt = -4.0,
                  .hipsDip = 5.0,
                  .torsoLean = -3.0,
                  .torsoBob = 1.5,
                  .headTilt = 2.0,
                  .headBob = 1.5});
    // The sign is opposite to that of the front thigh, so arm and leg of one side swing against
    // each other. The elbow follows: when the arm is furthest forward at 18, the forearm is at 12
    // + 6 = 18, and at the back it is at 6.
    a.Cycle("Arm_Front", "rotate", d, n,
            [](double p) { return std::vector<double>{-18.0 * Wave(p, 1)}; });
    a.Cycle("Forearm_Front", "rotate", d, n,
            [](double p) { return std::vector<double>{12.0 - 6.0 * Wave(p, 1)}; });
    a.Cycle("Arm_Back", "rotate", d, n,
            [](double p) { return std::vector<double>{18.0 * Wave(p, 1)}; });
    a.Cycle("Forearm_Back", "rotate", d, n,
            [](double p) { return std::vector<double>{12.0 + 6.0 * Wave(p, 1)}; });
    KeyHandLightProperties(a, false, false);
}

// Two standing loops. Every wave completes a whole number of periods per cycle, so the end meets
// the start; a fractional count would make the loop jump.
void AddIdles(Export& e)
{
    {
        AnimationDef& a = e.Animation("Idle_Breathe");
        const double d = 2.4;
        // Sinks by up to 4 units and returns, never rising above the standing height, which would
        // lift the feet off the ground.
        a.Cycle("hips", "translate", d, 4,
                [](double p) {
                    return std::vector<double>{0.0, -4.0 * Swell(p)};
                });
        a.Cycle("torso", "rotate", d, 4,
                [](double p) { return std::vector<double>{1.5 * Wave(p, 1)}; });
        // Turns against the torso, and the 0.6 radians put it about 0.23 seconds ahead in the 2.4
        // second loop, so the two do not move as one stiff piece.
        a.Cycle("head", "rotate", d, 4,
                [](double p) { return std::vector<double>{-2.0 * Wave(p, 1, 0.6)}; });
        a.Cycle("Arm_Front", "rotate", d, 4,
                [](double p) { return std::vector<double>{4.0 + 2.5 * Wave(p, 1, 0.3)}; });
        a.Cycle("Forearm_Front", "rotate", d, 4,
                [](double p) { return std::vector<double>{6.0 + 3.0 * Wave(p, 1)}; });
        a.Cycle("Arm_Back", "rotate", d, 4,
                [](double p) { return std::vector<double>{4.0 + 2.5 * Wave(p, 1, 0.3)}; });
        a.Cycle("Forearm_Back", "rotate", d, 4,
                [](double p) { return std::vector<double>{6.0 + 3.0 * Wave(p, 1)}; });
        KeyHandLightProperties(a, false, false);
    }
    {
        AnimationDef& a = e.Animation("Idle_Dancing");
        const double d = 1.6;
        const int n = 8;
        a.Cycle(
            "hips", "translate", d, n,
            [](double p) {
                // One sway from side to side with two dips: at phases 0.25 and 0.75 the hips are
                // at x 14 and -14 and 12 units down; in the middle they are back at full height.
                return std::vector<double>{14.0 * Wave(p, 1), -6.0 + 6.0 * std::cos(4 * kPi * p)};
            });
        a.Cycle("torso", "rotate", d, n,
                [](double p) { return std::vector<double>{-6.0 * Wave(p, 1)}; });
        a.Cycle("head", "rotate", d, n,
                [](double p) { return std::vector<double>{8.0 * Wave(p, 2)}; });
        // Hanging straight down is 0 and straight up would be 180, so 130 to 170 keeps the arm
        // overhead. The back arm has the opposite sign and goes down as this one goes up.
        a.Cycle("Arm_Front", "rotate", d, n,
                [](double p) { return std::vector<double>{150.0 + 20.0 * Wave(p, 1)}; });
        a.Cycle("Forearm_Front", "rotate", d, n,
                [](double p) { return std::vector<double>{30.0 + 25.0 * Wave(p, 2)}; });
        a.Cycle("Arm_Back", "rotate", d, n,
                [](double p) { return std::vector<double>{140.0 - 20.0 * Wave(p, 1)}; });
        a.Cycle("Forearm_Back", "rotate", d, n,
                [](double p) { return std::vector<double>{30.0 - 25.0 * Wave(p, 2)}; });
        for (const char* side : {"Front", "Back"})
        {
            const std::string s = side;
            const double sign = s == "Front" ? 1.0 : -1.0;
            auto thigh = [sign](double p) { return 12.0 + 10.0 * sign * Wave(p, 1); };
            auto shin = [sign](double p) { return -20.0 - 14.0 * sign * Wave(p, 1); };
            a.Cycle("Thigh_" + s, "rotate", d, n,
                    [=](double p) { return std::vector<double>{thigh(p)}; });
            a.Cycle("Shin_" + s, "rotate", d, n,
                    [=](double p) { return std::vector<double>{shin(p)}; });
            // Cancels the whole turn of the leg, so the sole stays level. For the front leg at
            // phase 0.25: thigh 22, shin -34, foot 12, which adds up to 0.
            a.Cycle("Foot_" + s, "rotate", d, n,
                    [=](double p) { return std::vector<double>{-(thigh(p) + shin(p))}; });
        }
        KeyHandLightProperties(a, false, false);
    }
}

// Hips back and down, torso and head tipped back, arms raised. The angles of either leg add up to
// 0 (10 - 18 + 8 and -8 - 10 + 18), which keeps the soles level, and the lamp's -125 cancels 55 +
// 70. Change one angle of a chain and its last one must follow.
Pose AlertPose()
{
    return Stand().With(Pose()
                            .T("hips", -6, -10)
                            .R("torso", 8)
                            .R("head", 12)
                            .R("Arm_Front", 55)
                            .R("Forearm_Front", 70)
                            .R("Lamp", -125)
                            .R("Arm_Back", 35)
                            .R("Forearm_Back", 45)
                            .R("Thigh_Front", 10)
                            .R("Shin_Front", -18)
                            .R("Foot_Front", 8)
                            .R("Thigh_Back", -8)
                            .R("Shin_Back", -10)
                            .R("Foot_Back", 18));
}

// Poses made with With take over the angles of the base pose and replace those they name, so a key
// here lists only what differs. Each animation finishes with KeyHandLightProperties, except
// Handlight_ON, which is the layer the others have to clear.
void AddReactions(Export& e)
{
    const Pose stand = Stand();
    {
        // Loops while the guard turns to a noise; held when played once.
        AnimationDef& a = e.Animation("Alert");
        const Pose alertA = AlertPose();
        // The arm lowers while the elbow bends by the same amount, 40 + 85 = 125 as before, so the
        // forearm keeps its direction and the lamp needs no new angle.
        const Pose alertB = alertA.With(
            Pose().R("head", -8).R("torso", 3).R("Arm_Front", 40).R("Forearm_Front", 85));
        // First and last pose are the same, so the loop closes.
        AddPoses(a, e.rig, {{0.0, alertA}, {0.5, alertB}, {1.0, alertA}});
        KeyHandLightProperties(a, false, false);
    }
    {
        AnimationDef& a = e.Animation("Taking_Out_Handlight");
        const Pose reach = stand.With(Pose()
                                          .R("Arm_Front", -25)
                                          .R("Forearm_Front", 40)
                                          .R("Hand_Front", 20)
                                          .R("Lamp", -35)
                                          .R("torso", -8)
                                          .R("head", -10));
        const Pose raise = stand.With(Pose()
                                          .R("Arm_Front", 95)
                                          .R("Forearm_Front", 40)
                                          .R("Hand_Front", -10)
                                          .R("Lamp", -125)
                                          .R("torso", 4)
                                          .R("head", 10));
        // Starts from the pose that opens Alert, so it can follow on from it. The last pose, with
        // the arm at 95 and the forearm at 40, is close to where Handlight_ON sways, around 100
        // and 35.
        AddPoses(a, e.rig, {{0.0, AlertPose()}, {0.4, reach}, {1.0, raise}});
        // The lamp appears just after the hand has reached behind the body at 0.4, as if drawn
        // from there. The slot is keyed here, hence showsLamp is true below.
        a.Show("Lamp", {{0.0, std::nullopt}, {0.45, "lamp"}});
        KeyHandLightProperties(a, true, false);
    }
    {
        // Track 1, over whatever the legs do: the lamp held up, lit, swaying.
        AnimationDef& a = e.Animation("Handlight_ON");
        const double d = 0.8;
        const int n = 8;
        a.Cycle("Arm_Front", "rotate", d, n,
                [](double p) { return std::vector<double>{100.0 + 4.0 * Wave(p, 1)}; });
        a.Cycle("Forearm_Front", "rotate", d, n,
                [](double p) { return std::vector<double>{35.0 - 3.0 * Wave(p, 1, 0.5)}; });
        a.Cycle("Hand_Front", "rotate", d, n,
                [](double p) { return std::vector<double>{-8.0 + 3.0 * Wave(p, 1, 1.0)}; });
        a.Cycle("Lamp", "rotate", d, n,
                [](double p) {
                    // The mean angle cancels the arm chain, 100 + 35 - 8 - 127 = 0, so the lamp
                    // hangs down on average. The first wave offsets the swing of the upper arm,
                    // and the shifted one adds a sway of its own.
                    return std::vector<double>{-127.0 - 4.0 * Wave(p, 1) + 6.0 * Wave(p, 1, -0.8)};
                });
        a.Cycle("Glow", "scale", d, n,
                [](double p)
                {
                    // Two and three whole periods per cycle give an uneven flicker that still
                    // loops. The scale stays between 0.91 and 1.09.
                    const double k = 1.0 + 0.06 * Wave(p, 2) + 0.03 * Wave(p, 3, 0.4);
                    return std::vector<double>{k, k};
                });
        a.Show("Lamp", {{0.0, "lamp_lit"}});
        a.Show("Glow", {{0.0, "light_glow"}});
    }
    {
        AnimationDef& a = e.Animation("Klonk");
        const Pose impact = stand.With(Pose()
                                           .R("head", 35)
                                           .R("torso", 15)
                                           .T("hips", -15, -10)
                                           .R("Arm_Front", 40)
                                           .R("Arm_Back", 30)
                                           .R("Thigh_Front", 10)
                                           .R("Shin_Front", -20));
        // The knees give way with the feet kept level: 25 - 40 + 15 and 15 - 30 + 15 are both 0.
        // The next two poses build on this one, so they inherit its legs.
        const Pose wobble1 = stand.With(Pose()
                                            .R("head", -20)
                                            .R("torso", -8)
                                            .T("hips", 5, -20)
                                            .R("Thigh_Front", 25)
                                            .R("Shin_Front", -40)
                                            .R("Foot_Front", 15)
                                            .R("Thigh_Back", 15)
                                            .R("Shin_Back", -30)
                                            .R("Foot_Back", 15)
                                            .R("Arm_Front", 20)
                                            .R("Arm_Back", -15));
        const Pose wobble2 =
            wobble1.With(Pose().R("head", 15).R("torso", 6).R("Arm_Front", -10).R("Arm_Back", 20));
        const Pose wobble3 = wobble1.With(Pose().R("head", -6).R("torso", -2).T("hips", 0, -10));
        AddPoses(a, e.rig,
                 {{0.0, stand},
                  {0.08, impact, kEaseOut},
                  {0.5, wobble1},
                  {0.9, wobble2},
                  {1.3, wobble3},
                  {1.5, stand}});
        // One full turn at a steady 240 degrees per second. Steps of 120 degrees stay under half a
        // turn, so the direction is clear even to a player that takes the shorter way round, and
        // -360 shows the same picture as 0.
        a.Rotate(
            "Stars",
            {{0.0, 0.0, kLinear}, {0.5, -120.0, kLinear}, {1.0, -240.0, kLinear}, {1.5, -360.0}});
        a.Scale("Stars", {{0.0, 0.4, 0.4, kEaseOut},
                          {0.2, 1.1, 1.1},
                          {0.8, 0.95, 0.95},
                          {1.4, 1.05, 1.05},
                          {1.5, 0.6, 0.6}});
        // The stars come up just before the impact pose at 0.08 and go just before the figure
        // stands again at 1.5. The flag below keeps this list from being joined by a hiding one.
        a.Show("Stars", {{0.0, std::nullopt}, {0.06, "stars"}, {1.45, std::nullopt}});
        KeyHandLightProperties(a, false, true);
    }
    {
        // Knocked out: thrown back onto the ground, where the figure stays.
        AnimationDef& a = e.Animation("Muerte");
        const Pose hit = stand.With(Pose()
                                        .T("hips", -20, 0)
                                        .R("torso", 25)
                                        .R("head", 30)
                                        .R("Arm_Front", 120)
                                        .R("Arm_Back", 100)
                                        .R("Thigh_Front", 20));
        const Pose falling = stand.With(Pose()
                                            .R("hips", 60)
                                            .T("hips", -60, -120)
                                            .R("torso", 10)
                                            .R("head", 20)
                                            .R("Arm_Front", 80)
                                            .R("Arm_Back", 90)
                                            .R("Thigh_Front", 30)
                                            .R("Shin_Front", -30));
        // With the hips turned by about 90 degrees the whole figure lies on its back, as the other
        // bones hang from them. The hips start at height 270, so -232 leaves them at 38, and the
        // settled pose lowers them to 34.
        const Pose lying = stand.With(Pose()
                                          .R("hips", 88)
                                          .T("hips", -20, -232)
                                          .R("head", 5)
                                          .R("Arm_Front", 70)
                                          .R("Arm_Back", 80)
                                          .R("Thigh_Front", 10)
                                          .R("Shin_Front", -20)
                                          .R("Foot_Front", 30)
                                          .R("Foot_Back", 20));
        const Pose settled = lying.With(Pose().R("hips", 90).T("hips", -20, -236).R("head", 0));
        // The last key is not the standing pose, unlike in Klonk, so an animation held at its end
        // leaves the figure on the ground.
        AddPoses(a, e.rig,
                 {{0.0, stand},
                  {0.15, hit, kEaseOut},
                  {0.6, falling, kEaseIn},
                  {1.0, lying, kEaseOut},
                  {1.2, settled}});
        KeyHandLightProperties(a, false, false);
    }
}
} // namespace

// Builds the whole export in a fixed order: bones first, since slots and meshes refer to them by
// name, then pictures, then the animations, whose poses are written against the finished rig.
Export MakeEnemy()
{
    Export e("enemy");
    BuildRig(e.rig);
    BuildAttachments(e);
    AddWalk(e);
    AddIdles(e);
    AddReactions(e);
    return e;
}
