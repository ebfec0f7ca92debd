// The player figure: a hooded child with a cursed arm that stretches out to
// hook targets. The arm's length during a throw comes from scrubbing
// "Stretch": at time t the wrist is t x the hook range from the shoulder.
#include "CharacterParts.h"
#include "Cycles.h"
#include "Exports.h"
#include "PartPainting.h"
#include "Pose.h"

namespace
{
namespace parts = character_parts;

// Goes to the part painters alone. Bone offsets and the sizes given to the rig are in export
// units, so changing this value leaves the skeleton and its poses as they are.
constexpr double kPixelsPerUnit = 0.7;
// Used as the arm's length, as the hand's offset from the shoulder and in the Stretch keys; these
// must agree or the wrist misses its distance.
constexpr double kArmLength = 150.0;          // shoulder to wrist at rest
// The product is 4161.6 units, measured from the shoulder and not from the resting wrist.
constexpr double kHookRange = 13.872 * 300.0; // the hook range in export units

// Adds the bones parent first, with offset, rotation and length given in the parent's space. The
// hips are turned by 90, so from there on a bone's x axis runs up the body and positive y points
// backwards. That is why limbs that hang down have 180 (90 + 180 = 270) and why the region
// positions in BuildAttachments follow from these numbers: moving a bone here means moving its
// picture there.
void BuildRig(Rig& rig)
{
    rig.AddBone("root", "", 0, 0, 0, 0);
    rig.AddBone("Body Target", "root", 0, 0, 0, 0);
    rig.AddBone("hips", "Body Target", 0, 250, 90, 30);
    rig.AddBone("torso", "hips", 20, 0, 0, 130);
    rig.AddBone("neck", "torso", 130, 0, 0, 25);
    rig.AddBone("head", "neck", 25, 0, 0, 115);
    rig.AddBone("Arm_Back", "torso", 114, 12, 180, 90);
    rig.AddBone("Forearm_Back", "Arm_Back", 90, 0, 0, 80);
    rig.AddBone("Hand_Back", "Forearm_Back", 80, 0, 0, 35);
    rig.AddBone("Cape_1", "torso", 118, 24, 170, 120);
    rig.AddBone("Cape_2", "Cape_1", 120, 0, 0, 120);
    for (const char* side : {"Back", "Front"})
    {
        const std::string s = side;
        // With the hips turned by 90, y 12 lands at x -12, behind the body, and y -12 at x 12. The
        // same two values return as `x` in BuildAttachments.
        rig.AddBone("Thigh_" + s, "hips", 0, s == "Back" ? 12 : -12, 180, 125);
        rig.AddBone("Shin_" + s, "Thigh_" + s, 125, 0, 0, 110);
        // The leg points down at 270, so another 90 turns the foot to 360, flat and facing ahead.
        // The ankle ends up at 250 - 125 - 110 = 15 above the ground.
        rig.AddBone("Foot_" + s, "Shin_" + s, 110, 0, 90, 50);
    }
    // Setup: the cursed arm points straight ahead, so a throw's aim angle is
    // its setup rotation plus the world angle of the throw.
    rig.AddBone("Arm_Cursed", "torso", 116, -6, -90, kArmLength);
    // The offset lies along the arm's own x axis, so moving this bone in x lengthens or shortens
    // the reach without changing the aim.
    rig.AddBone("Hand_Cursed", "Arm_Cursed", kArmLength, 0, 0, 170);
}

// Gives the bones their pictures, and needs BuildRig to have run. Parts are listed from the far
// side to the near one: back arm, cape, legs, torso, head, masks, cursed arm. Spine draws slots in
// their list order, so moving a block can change what covers what. A picture's name has to be the
// same in the rig and in the atlas.
void BuildAttachments(Export& e)
{
    Rig& rig = e.rig;
    const double ppu = kPixelsPerUnit;
    // Positions are in the space of the whole figure in its setup pose, not relative to the bone.
    // The back shoulder is at 250 + 20 + 114 = 384 and the elbow 90 lower at 294, so the sleeve is
    // centred at 339, with x -12 from the shoulder's y of 12.
    AddRegion(e, "Arm_Back", "Arm_Back", "arm_back_upper", parts::SleeveUpper(ppu, true),
              {-12, 339}, parts::kSleeveUpper);
    AddRegion(e, "Forearm_Back", "Forearm_Back", "arm_back_lower", parts::SleeveLower(ppu, true),
              {-12, 254}, parts::kSleeveLower);
    AddRegion(e, "Hand_Back", "Hand_Back", "hand_back", parts::SmallHand(ppu, true), {-12, 196},
              parts::kHand);

    // The cape hangs from the shoulders and bends with its two bones.
    rig.AddSlot({"Cape", "Cape_1", "cape", "", ""});
    // The direction 260 is the setup angle of Cape_1, 90 + 170, so the undeformed band lies along
    // its bone. Changing that bone's rotation calls for the same change here.
    Strip cape = Band({-14, 398}, 260, 250, 34, 58, 6, PictureRuns::Down);
    // The first anchor is the torso, which holds the collar end to the shoulders while the lower
    // parts go with the cape bones.
    cape.anchors = {{{{"torso", 1.0}}, 0.05}, {{{"Cape_1", 1.0}}, 0.35}, {{{"Cape_2", 1.0}}, 0.85}};
    rig.Attach("default", "Cape", "cape",
               rig.Mesh("Cape_1", "cape", BuildStrip(cape), parts::kCape[0], parts::kCape[1]));
    e.atlas.Add("cape", parts::Cape(ppu));

    for (const char* side : {"Back", "Front"})
    {
        const std::string s = side;
        const bool back = s == "Back";
        const double x = back ? -12 : 12;
        // Just the picture names use this suffix, so the near leg is plain "thigh" in the atlas,
        // while its slot and bone are "Thigh_Front".
        const std::string suffix = back ? "_back" : "";
        AddRegion(e, "Thigh_" + s, "Thigh_" + s, "thigh" + suffix, parts::Thigh(ppu, back),
                  {x, 188}, parts::kThigh);
        AddRegion(e, "Shin_" + s, "Shin_" + s, "shin" + suffix, parts::Shin(ppu, back), {x, 70},
                  parts::kShin);
        // The foot reaches ahead of the ankle, so its centre is moved 22 forward; 16 is about the
        // ankle's height of 15.
        AddRegion(e, "Foot_" + s, "Foot_" + s, "foot" + suffix, parts::Boot(ppu, back),
                  {x + 22, 16}, parts::kBoot);
    }
    AddRegion(e, "Torso", "torso", "torso", parts::Tunic(ppu), {2, 330}, parts::kTunic);
    AddRegion(e, "Head", "head", "head", parts::Hood(ppu), {4, 480}, parts::kHood);

    // The mask slots stay empty until the game puts a mask on.
    const Vec2 face{30, 474};
    rig.AddSlot({"FX", "head", "", "additive", ""});
    // The attachment name has spaces around the slash and the picture name has none. Animations
    // must use the first form, as "Bsihop_Scene" does, and the atlas entry the second.
    rig.Attach("default", "FX", "Mask / Mask FX",
               rig.Region("head", "Mask/Mask FX", face, parts::kMaskGlow[0], parts::kMaskGlow[1]));
    e.atlas.Add("Mask/Mask FX", parts::MaskGlow(ppu));
    rig.AddSlot({"Mask", "head", "", "", ""});
    // The variants share one slot, so showing one takes the place of the one before. The names
    // built here are repeated by hand in the keys of "Bsihop_Scene".
    for (int variant = 1; variant <= 4; ++variant)
    {
        const std::string name = "Mask/Mask " + std::to_string(variant);
        rig.Attach("default", "Mask", name,
                   rig.Region("head", name, face, parts::kMask[0], parts::kMask[1]));
        e.atlas.Add(name, parts::Mask(ppu, variant));
    }

    // The cursed arm: a band from the shoulder to the wrist, so it stretches
    // as far as the hand goes.
    rig.AddSlot({"Arm_Cursed", "Arm_Cursed", "arm_cursed", "", ""});
    // Starting at x -2 with a length of 160, the band ends at 158, just past the wrist at 6 + 150
    // = 156. The height 386 is that of the shoulder, 250 + 20 + 116.
    Strip arm = Band({-2, 386}, 0, 160, 25, 18, 8, PictureRuns::Right);
    // The hand takes hold near the far end, at 0.95 * 160 = 152 along the band, so when the hand
    // moves away the stretch falls on the part between the two anchors.
    arm.anchors = {{{{"Arm_Cursed", 1.0}}, 0.1}, {{{"Hand_Cursed", 1.0}}, 0.95}};
    rig.Attach("default", "Arm_Cursed", "arm_cursed",
               rig.Mesh("Arm_Cursed", "arm_cursed", BuildStrip(arm), parts::kCursedArm[0],
                        parts::kCursedArm[1]));
    e.atlas.Add("arm_cursed", parts::CursedArm(ppu));
    // 156 is the wrist's x in the setup pose, and 75 more reaches the middle of the claw. It has
    // to change along with kArmLength or the arm's offset on the torso.
    AddRegion(e, "Hand_Cursed", "Hand_Cursed", "hand_cursed", parts::Claw(ppu), {156 + 75, 386},
              parts::kClaw);
}

// The rest pose from which most others are derived. Angles are added to the setup pose: the cursed
// arm points ahead at 0 there, so -84 lets it hang almost straight down. The zero offset of the
// hand is stated on purpose, so that poses built on this one carry the wrist's rest position,
// which Stretch changes.
Pose Stand()
{
    return Pose()
        .R("Arm_Cursed", -84)
        .R("Hand_Cursed", 8)
        .T("Hand_Cursed", 0, 0)
        .R("Arm_Back", 6)
        .R("Forearm_Back", 8)
        .R("Cape_1", -4)
        .R("Cape_2", -3);
}

// Builds the breathing loop from cycles of one common length, so the tracks wrap at the same
// moment. The middle values (-84, 8, 6, 8, -4 and -3) repeat the angles in Stand; keep both in
// step, or a change between Idle and an animation that begins in Stand starts from a different
// posture.
void AddIdle(Export& e)
{
    AnimationDef& a = e.Animation("Idle");
    // Four samples over 2 s put a key at every half second.
    const double d = 2.0;
    // The hips move in the space of their unturned parent, so y is vertical here, although the
    // hips themselves are turned by 90.
    a.Cycle("hips", "translatey", d, 4,
            [](double p) { return std::vector<double>{-3.0 * Swell(p)}; });
    a.Cycle("torso", "rotate", d, 4,
            [](double p) { return std::vector<double>{1.2 * Wave(p, 1)}; });
    // The torso's x axis runs up the body, so this varies its height and leaves its depth at 1.
    a.Cycle("torso", "scale", d, 4,
            [](double p) {
                return std::vector<double>{1.0 + 0.015 * Swell(p), 1.0};
            });
    a.Cycle("head", "rotate", d, 4,
            [](double p) { return std::vector<double>{-1.5 * Wave(p, 1, 0.5)}; });
    a.Cycle("Arm_Back", "rotate", d, 4,
            [](double p) { return std::vector<double>{6 + 3 * Wave(p, 1, 0.3)}; });
    a.Cycle("Forearm_Back", "rotate", d, 4,
            [](double p) { return std::vector<double>{8 + 3 * Wave(p, 1)}; });
    a.Cycle("Cape_1", "rotate", d, 4,
            [](double p) { return std::vector<double>{-4 + 3 * Wave(p, 1, -0.8)}; });
    a.Cycle("Cape_2", "rotate", d, 4,
            [](double p) { return std::vector<double>{-3 + 4 * Wave(p, 1, -1.6)}; });
    a.Cycle("Arm_Cursed", "rotate", d, 4,
            [](double p) { return std::vector<double>{-84 + 3 * Wave(p, 1)}; });
    a.Cycle("Hand_Cursed", "rotate", d, 4,
            [](double p) { return std::vector<double>{8 + 4 * Wave(p, 1, -0.6)}; });
    // A single key holds the hand at its rest offset for the whole animation, so the wrist is at
    // arm's length while idling.
    a.Translate("Hand_Cursed", {{0, 0, 0}});
}

// AddWalkCycle receives the values for legs, hips, torso and head; the cycles after it add the
// arms and the cape. The two sets must stay apart, because a second timeline of the same kind on
// one bone throws. The helper gets the same duration and sample count as the rest, so the whole
// figure loops together.
void AddWalk(Export& e)
{
    AnimationDef& a = e.Animation("Walk");
    const double d = 1.0;
    const int n = 8;
    AddWalkCycle(a, d, n,
                 {.thighSwing = 28.0,
                  .kneeBend = -21.0,
                  .kneeSwing = 19.0,
                  .footTilt = -6.0,
                  .hipsDip = 7.0,
                  .torsoLean = -7.0,
                  .torsoBob = 2.0,
                  .headTilt = 4.0,
                  .headBob = 2.0});
    a.Cycle("Arm_Back", "rotate", d, n,
            [](double p) { return std::vector<double>{24.0 * Wave(p, 1)}; });
    a.Cycle("Forearm_Back", "rotate", d, n,
            [](double p) { return std::vector<double>{14.0 + 10.0 * Wave(p, 1)}; });
    a.Cycle("Cape_1", "rotate", d, n,
            [](double p) { return std::vector<double>{-18.0 + 5.0 * Wave(p, 2)}; });
    a.Cycle("Cape_2", "rotate", d, n,
            [](double p) { return std::vector<double>{-14.0 + 8.0 * Wave(p, 2, -1.2)}; });
    // The wave is subtracted here and added for Arm_Back, so the two arms swing against each
    // other. Changing one sign makes them swing together.
    a.Cycle("Arm_Cursed", "rotate", d, n,
            [](double p) { return std::vector<double>{-80.0 - 22.0 * Wave(p, 1)}; });
    a.Cycle("Hand_Cursed", "rotate", d, n,
            [](double p) { return std::vector<double>{10.0 - 8.0 * Wave(p, 1)}; });
    a.Translate("Hand_Cursed", {{0, 0, 0}});
}

// Key poses shared by the jump animations, so that one can end where the next begins: the take-off
// loop starts and ends in `rise`, the mid-air part leads from `rise` to `fall`, and the fall loop
// starts and ends in `fall`. riseB and fallB are the middles of the two loops.
struct JumpPoses
{
    Pose crouch, launch, rise, riseB, apex, fall, fallB, land;
};

// Each pose overrides some bones of Stand or of an earlier pose, and bones not named keep the
// base's value. An edit to Stand, `rise` or `fall` therefore reaches the poses derived from it.
// The hips rise by 25 at most, so the height of the jump is not part of these animations.
JumpPoses MakeJumpPoses()
{
    const Pose stand = Stand();
    JumpPoses j;
    // In each leg the three angles add up to zero (50 - 100 + 50), which keeps the soles flat. The
    // bent front leg is 125 * cos 50 + 110 * cos 50 = 151 high instead of 235, so the hips go down
    // by 84 to keep the feet on the ground. Change angles and hips together.
    j.crouch = stand.With(Pose()
                              .T("hips", 0, -84)
                              .R("Thigh_Front", 50)
                              .R("Shin_Front", -100)
                              .R("Foot_Front", 50)
                              .R("Thigh_Back", 48)
                              .R("Shin_Back", -98)
                              .R("Foot_Back", 50)
                              .R("torso", -22)
                              .R("head", 14)
                              .R("Arm_Cursed", -135)
                              .R("Hand_Cursed", 25)
                              .R("Arm_Back", -40)
                              .R("Forearm_Back", 20)
                              .R("Cape_1", 10)
                              .R("Cape_2", 6));
    j.launch = stand.With(Pose()
                              .T("hips", 0, 25)
                              .R("Thigh_Front", -6)
                              .R("Shin_Front", -4)
                              .R("Foot_Front", -40)
                              .R("Thigh_Back", -12)
                              .R("Shin_Back", -6)
                              .R("Foot_Back", -35)
                              .R("torso", -6)
                              .R("head", 6)
                              .R("Arm_Cursed", 60)
                              .R("Hand_Cursed", -10)
                              .R("Arm_Back", 150)
                              .R("Forearm_Back", 10)
                              .R("Cape_1", 15)
                              .R("Cape_2", 10));
    j.rise = stand.With(Pose()
                            .T("hips", 0, 10)
                            .R("Thigh_Front", 60)
                            .R("Shin_Front", -80)
                            .R("Foot_Front", -20)
                            .R("Thigh_Back", 35)
                            .R("Shin_Back", -70)
                            .R("Foot_Back", -25)
                            .R("torso", -4)
                            .R("head", 4)
                            .R("Arm_Cursed", 40)
                            .R("Hand_Cursed", 0)
                            .R("Arm_Back", 120)
                            .R("Forearm_Back", 20)
                            .R("Cape_1", 25)
                            .R("Cape_2", 20));
    // Differs from `rise` in a few angles, so the loop between the two reads as a flutter of cape,
    // legs and arms while the body stays still.
    j.riseB = j.rise.With(Pose()
                              .R("Thigh_Front", 50)
                              .R("Thigh_Back", 45)
                              .R("Shin_Back", -76)
                              .R("Cape_1", 18)
                              .R("Cape_2", 28)
                              .R("Arm_Cursed", 34)
                              .R("Arm_Back", 128));
    j.apex = stand.With(Pose()
                            .T("hips", 0, 10)
                            .R("Thigh_Front", 30)
                            .R("Shin_Front", -40)
                            .R("Foot_Front", -15)
                            .R("Thigh_Back", -10)
                            .R("Shin_Back", -30)
                            .R("Foot_Back", -20)
                            .R("head", 6)
                            .R("Arm_Cursed", 10)
                            .R("Hand_Cursed", -6)
                            .R("Arm_Back", 90)
                            .R("Forearm_Back", 12)
                            .R("Cape_1", -60)
                            .R("Cape_2", -30));
    // With the torso at 95, the cape's first bone points to 95 + 170 - 140 = 125, so it streams up
    // behind the falling figure. At rest it hangs at about 256.
    j.fall = stand.With(Pose()
                            .T("hips", 0, 0)
                            .R("Thigh_Front", 20)
                            .R("Shin_Front", -20)
                            .R("Foot_Front", -20)
                            .R("Thigh_Back", -15)
                            .R("Shin_Back", -25)
                            .R("Foot_Back", -20)
                            .R("torso", 5)
                            .R("head", 8)
                            .R("Arm_Cursed", 35)
                            .R("Hand_Cursed", -20)
                            .R("Arm_Back", 150)
                            .R("Forearm_Back", 20)
                            .R("Cape_1", -140)
                            .R("Cape_2", -20));
    j.fallB = j.fall.With(Pose()
                              .R("Arm_Cursed", 50)
                              .R("Arm_Back", 165)
                              .R("Forearm_Back", 35)
                              .R("Thigh_Front", 25)
                              .R("Thigh_Back", -20)
                              .R("Cape_1", -150)
                              .R("Cape_2", -35)
                              .R("head", 4));
    // The same rule as in the crouch: 45 - 90 + 45 = 0 keeps the sole flat, and the bent front leg
    // is about 69 shorter, close to the 70 by which the hips sink.
    j.land = stand.With(Pose()
                            .T("hips", 0, -70)
                            .R("Thigh_Front", 45)
                            .R("Shin_Front", -90)
                            .R("Foot_Front", 45)
                            .R("Thigh_Back", 40)
                            .R("Shin_Back", -86)
                            .R("Foot_Back", 46)
                            .R("torso", -18)
                            .R("head", 10)
                            .R("Arm_Cursed", -110)
                            .R("Hand_Cursed", 15)
                            .R("Arm_Back", -20)
                            .R("Forearm_Back", 25)
                            .R("Cape_1", 0)
                            .R("Cape_2", 10));
    return j;
}

// Writes the complete jump first and then its parts as separate animations. These reuse both the
// poses and the event names, for instance "Fall_Loop_Start" at 1.12 in the full jump and at 0 in
// the fall loop, so a renamed event has to be renamed in both places.
void AddJumps(Export& e)
{
    const JumpPoses j = MakeJumpPoses();
    const Pose stand = Stand();
    {
        // The whole jump in one: the game takes off at "Jump Anticipation"
        // and hands over to the loops below.
        AnimationDef& a = e.Animation("Jump_Full_Animation");
        AddPoses(a, e.rig,
                 {{0.0, stand},
                  {0.18, j.crouch, kEaseOut},
                  {0.3, j.launch, kEaseOut},
                  {0.7, j.rise},
                  {1.0, j.apex},
                  {1.35, j.fall, kEaseIn},
                  {1.45, j.land, kEaseOut},
                  {1.6, stand}});
        // Some events sit just after the pose they belong to, such as 0.72 after `rise` at 0.7.
        // Retiming the poses above means shifting these times as well.
        a.Event(0.03, "Anticipation")
            .Event(0.2, "Jump Anticipation")
            .Event(0.7, "End of the ascension")
            .Event(0.72, "Start_Jump_Loop")
            .Event(0.9, "End_Jump_Loop")
            .Event(1.1, "Mid_Air_Animation_End")
            .Event(1.12, "Fall_Loop_Start")
            .Event(1.35, "Fall_Loop_End");
    }
    {
        // Rising: only the loop's own events, so the top of the jump is
        // always seen in phase 4 or 5.
        AnimationDef& a = e.Animation("Jump_Take_Off_Loop");
        // First and last pose are the same, so the loop closes without a jump. The fall loop is
        // built the same way.
        AddPoses(a, e.rig, {{0.0, j.rise}, {0.2, j.riseB}, {0.4, j.rise}});
        a.Event(0.0, "Start_Jump_Loop").Event(0.35, "End_Jump_Loop");
    }
    {
        AnimationDef& a = e.Animation("Jump_Mid_Air");
        AddPoses(a, e.rig, {{0.0, j.rise}, {0.18, j.apex}, {0.35, j.fall}});
        // Lies exactly on the last key. If it were any later, the event and not the pose would set
        // the animation's length.
        a.Event(0.35, "Mid_Air_Animation_End");
    }
    {
        AnimationDef& a = e.Animation("Jump_Fall_Loop");
        AddPoses(a, e.rig, {{0.0, j.fall}, {0.25, j.fallB}, {0.5, j.fall}});
        a.Event(0.0, "Fall_Loop_Start").Event(0.45, "Fall_Loop_End");
    }
    {
        AnimationDef& a = e.Animation("Jump_Landing");
        // Starts in `fall` but with the cape already partly down, at -40 instead of -140, since it
        // has just 0.08 s to reach 0 in the landing pose.
        AddPoses(
            a, e.rig,
            {{0.0, j.fall.With(Pose().R("Cape_1", -40))}, {0.08, j.land, kEaseOut}, {0.4, stand}});
        a.Event(0.0, "Landing_Animation_Start").Event(0.4, "Landing_Animation_End");
    }
}

void AddHookAnimations(Export& e)
{
    const Pose stand = Stand();
    {
        // The throw leaves at the halfway point (the wind-up plays at double
        // speed for a quarter of its length); from there the arm points
        // straight ahead and nothing above it turns, so the aim is exact.
        AnimationDef& a = e.Animation("Hook Impulse");
        const Pose windup = stand.With(Pose()
                                           .R("torso", 12)
                                           .T("hips", -6, -12)
                                           .R("head", 8)
                                           .R("Arm_Cursed", 140)
                                           .R("Hand_Cursed", 30)
                                           .R("Arm_Back", 45)
                                           .R("Forearm_Back", 30)
                                           .R("Thigh_Front", 12)
                                           .R("Shin_Front", -15)
                                           .R("Foot_Front", 3)
                                           .R("Thigh_Back", -10)
                                           .R("Shin_Back", -4)
                                           .R("Foot_Back", 14)
                                           .R("Cape_1", 8)
                                           .R("Cape_2", 4));
        // The zeros for torso, arm and hand are needed: left out, the arm and hand would keep
        // Stand's -84 and 8. With them, the arm is at its setup angle and points straight ahead.
        const Pose release = stand.With(Pose()
                                            .R("torso", 0)
                                            .T("hips", 8, -16)
                                            .R("head", -4)
                                            .R("Arm_Cursed", 0)
                                            .R("Hand_Cursed", 0)
                                            .R("Arm_Back", -30)
                                            .R("Forearm_Back", 10)
                                            .R("Thigh_Front", 25)
                                            .R("Shin_Front", -25)
                                            .R("Foot_Front", 0)
                                            .R("Thigh_Back", -18)
                                            .R("Shin_Back", -10)
                                            .R("Foot_Back", 28)
                                            .R("Cape_1", -25)
                                            .R("Cape_2", -15));
        // Moves the hips, the cape and the head, none of which turns the arm. A torso or arm angle
        // added here would spoil the aim during the second half.
        const Pose follow =
            release.With(Pose().T("hips", 10, -20).R("Cape_1", -20).R("Cape_2", -25).R("head", -2));
        // The release at 0.3 is half of the length 0.6. If either time changes, the other must
        // follow.
        AddPoses(a, e.rig,
                 {{0.0, stand}, {0.15, windup, kEaseIn}, {0.3, release, kEaseOut}, {0.6, follow}});
        // Uses the times of the poses above. It begins and ends in white, which leaves the
        // picture's own colours as painted, so no tint remains afterwards.
        a.Tint("Arm_Cursed", {{0.0, Hex("ffffff")},
                              {0.15, Hex("ff7070")},
                              {0.3, Hex("ff4a4a")},
                              {0.6, Hex("ffffff")}});
    }
    {
        AnimationDef& a = e.Animation("Pull");
        // Starts from an empty Pose, so nothing comes from Stand, and the arm, hand and cape
        // values that Stand would supply are spelled out here.
        const Pose pullA = Pose()
                               .T("Body Target", 12, 0)
                               .R("torso", -28)
                               .T("hips", 0, -20)
                               .R("head", 15)
                               .R("Arm_Cursed", 0)
                               .R("Hand_Cursed", 0)
                               .T("Hand_Cursed", 0, 0)
                               .R("Arm_Back", -60)
                               .R("Forearm_Back", 30)
                               .R("Thigh_Front", -20)
                               .R("Shin_Front", -30)
                               .R("Foot_Front", -20)
                               .R("Thigh_Back", -45)
                               .R("Shin_Back", -50)
                               .R("Foot_Back", -25)
                               .R("Cape_1", -60)
                               .R("Cape_2", -20);
        // "Body Target" is the parent of the hips, so its offset shifts the whole figure on top of
        // the hips' own -20.
        const Pose pullB = pullA.With(Pose()
                                          .T("Body Target", 22, 4)
                                          .R("Cape_1", -70)
                                          .R("Cape_2", -35)
                                          .R("Thigh_Back", -52)
                                          .R("Shin_Back", -40)
                                          .R("Arm_Back", -66));
        AddPoses(a, e.rig, {{0.0, pullA}, {0.25, pullB}, {0.5, pullA}});
    }
    {
        // Scrubbed by the game (time scale 0): linear, so time t puts the
        // wrist t x the hook range from the shoulder.
        AnimationDef& a = e.Animation("Stretch");
        // Two equal keys hold the bone still over the full second, so its angle stays 0 at any
        // time the game picks.
        a.Rotate("Arm_Cursed", {{0.0, 0.0, kLinear}, {1.0, 0.0}});
        a.Rotate("Hand_Cursed", {{0.0, 0.0, kLinear}, {1.0, 0.0}});
        // Offsets are added to the hand's setup position of 150. At t 0 that gives -150 + 150 = 0,
        // at t 1 it gives 4011.6 + 150 = 4161.6, and halfway 1930.8 + 150 = 2080.8, half the
        // range. Another curve on the first key would break this proportion.
        a.Translate("Hand_Cursed",
                    {{0.0, -kArmLength, 0.0, kLinear}, {1.0, kHookRange - kArmLength, 0.0}});
    }
    {
        AnimationDef& a = e.Animation("Hook_Static");
        // Here the arm is the upright line: 90 + 3 for the torso, -90 for the arm's setup angle
        // and 88 from this pose make 91, almost straight up.
        const Pose hangA = Pose()
                               .R("Arm_Cursed", 88)
                               .R("Hand_Cursed", -4)
                               .T("Hand_Cursed", 0, 0)
                               .R("Arm_Back", -15)
                               .R("Forearm_Back", 10)
                               .R("torso", 3)
                               .R("head", 14)
                               .R("Thigh_Front", 10)
                               .R("Shin_Front", -22)
                               .R("Foot_Front", -30)
                               .R("Thigh_Back", -6)
                               .R("Shin_Back", -16)
                               .R("Foot_Back", -28)
                               .R("Cape_1", 6)
                               .R("Cape_2", 0);
        // Leaves the arm's own angle alone; tilting the torso from 3 to -3 swings the arm from 91
        // to 85 along with the body.
        const Pose hangB = hangA.With(Pose()
                                          .R("torso", -3)
                                          .R("Thigh_Front", 2)
                                          .R("Thigh_Back", 4)
                                          .R("Cape_1", -5)
                                          .R("Cape_2", 8)
                                          .R("Arm_Back", -6)
                                          .R("head", 10));
        AddPoses(a, e.rig, {{0.0, hangA}, {0.6, hangB}, {1.2, hangA}});
    }
}

void AddStoryAnimations(Export& e)
{
    const Pose stand = Stand();
    {
        AnimationDef& a = e.Animation("Caught");
        const Pose startle = stand.With(Pose()
                                            .T("hips", -10, 14)
                                            .R("torso", 10)
                                            .R("Arm_Cursed", 95)
                                            .R("Hand_Cursed", 20)
                                            .R("Arm_Back", 170)
                                            .R("Forearm_Back", 30)
                                            .R("Thigh_Front", -10)
                                            .R("Thigh_Back", 10)
                                            .R("Foot_Back", -8)
                                            .R("Cape_1", 10));
        // Both legs keep their soles flat (40 - 80 + 40 and 22 - 62 + 40 are zero), so the figure
        // crouches without tipping its feet.
        const Pose cower = stand.With(Pose()
                                          .T("hips", -14, -60)
                                          .R("Thigh_Front", 40)
                                          .R("Shin_Front", -80)
                                          .R("Foot_Front", 40)
                                          .R("Thigh_Back", 22)
                                          .R("Shin_Back", -62)
                                          .R("Foot_Back", 40)
                                          .R("torso", -20)
                                          .R("Arm_Cursed", 120)
                                          .R("Hand_Cursed", 40)
                                          .R("Arm_Back", 150)
                                          .R("Forearm_Back", 70)
                                          .R("Cape_1", 15)
                                          .R("Cape_2", 10));
        // The head is named as an exception because it gets its own rotate timeline below, and two
        // on one bone would throw. Repeating `cower` at 1.2 holds the body still while the head
        // trembles.
        AddPoses(a, e.rig, {{0.0, stand}, {0.12, startle, kEaseOut}, {0.5, cower}, {1.2, cower}},
                 {"head"});
        // The head trembles: held poses, switched every tenth of a second.
        std::vector<K1> head{{0.0, 0.0}, {0.12, 14.0}};
        // Gives keys at 0.5 to 1.1, alternating between -18 and -12. An eighth round would land on
        // 1.2, the time of the closing key, where key times have to rise strictly.
        for (int i = 0; i < 7; ++i)
            head.push_back({0.5 + 0.1 * i, i % 2 == 0 ? -18.0 : -12.0, kStepped});
        // Settles halfway between the two trembling angles, at the moment the body poses end.
        head.push_back({1.2, -15.0});
        a.Rotate("head", head);
    }
    {
        // The ending at the altar: kneel, offer the arm, the masks take shape.
        AnimationDef& a = e.Animation("Bsihop_Scene");
        // The front shin stays upright and its sole flat, since 80 - 80 + 0 = 0, while the back
        // leg folds behind.
        const Pose kneel = stand.With(Pose()
                                          .T("hips", -10, -95)
                                          .R("Thigh_Front", 80)
                                          .R("Shin_Front", -80)
                                          .R("Foot_Front", 0)
                                          .R("Thigh_Back", -10)
                                          .R("Shin_Back", -100)
                                          .R("Foot_Back", 60)
                                          .R("torso", -10)
                                          .R("head", -10)
                                          .R("Arm_Cursed", -60)
                                          .R("Hand_Cursed", 10)
                                          .R("Arm_Back", 10)
                                          .R("Forearm_Back", 20)
                                          .R("Cape_1", 30)
                                          .R("Cape_2", 20));
        // The later poses are derived from `kneel` and change just head, torso, arm and hand, so
        // the legs and hips stay put from 0.8 on.
        const Pose offer = kneel.With(
            Pose().R("Arm_Cursed", 35).R("Hand_Cursed", -10).R("head", 15).R("torso", 5));
        const Pose hold = offer.With(Pose().R("head", 20).R("Hand_Cursed", -18));
        // Goes back to `kneel` instead of building on `hold`, and so states the arm and hand again
        // to keep the arm partly raised.
        const Pose bow = kneel.With(
            Pose().R("head", -25).R("torso", -15).R("Arm_Cursed", 20).R("Hand_Cursed", 0));
        AddPoses(a, e.rig, {{0.0, stand}, {0.8, kneel}, {1.6, offer}, {2.4, hold}, {3.0, bow}});
        // Each key replaces the mask before it. There is no clearing key, so the fourth mask stays
        // on until the end at 3.0.
        a.Show("Mask", {{1.0, "Mask/Mask 1"},
                        {1.4, "Mask/Mask 2"},
                        {1.8, "Mask/Mask 3"},
                        {2.2, "Mask/Mask 4"}});
        // The glow appears just before the first mask at 1.0 and is taken away at 2.8, leaving the
        // last mask without it.
        a.Show("FX", {{0.95, "Mask / Mask FX"}, {2.8, std::nullopt}});
    }
}
} // namespace

// The order matters: attachments name bones that BuildRig creates, and the pose animations are
// built against the finished rig. An exception from a duplicate timeline or part name passes
// straight through to the caller, who otherwise receives the complete export by value.
Export MakeCharacter()
{
    Export e("character");
    BuildRig(e.rig);
    BuildAttachments(e);
    AddIdle(e);
    AddWalk(e);
    AddJumps(e);
    AddHookAnimations(e);
    AddStoryAnimations(e);
    return e;
}
