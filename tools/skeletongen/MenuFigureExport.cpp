// The figure beside the menus: the hooded child, larger, holding up the
// glowing mask in the cursed hand.
#include "CharacterParts.h"
#include "Cycles.h"
#include "Exports.h"
#include "PartPainting.h"
#include "PropParts.h"

namespace
{
// Goes to the painters only. Attachment sizes are given in units, so changing this alters the
// pictures' resolution and not the figure's size.
constexpr double kPixelsPerUnit = 0.45;

// Positions and angles are relative to the parent. Body is turned by 90 degrees, so its x axis
// points up and Head at x = 440 sits 440 above the root. Arm points at 90 - 50 = 40 degrees, and
// Mask's -40 cancels that, which leaves the mask upright in the setup pose.
void BuildRig(Rig& rig)
{
    rig.AddBone("root", "", 0, 0, 0, 0);
    rig.AddBone("Body", "root", 0, 0, 90, 420);
    rig.AddBone("Head", "Body", 440, 0, 0, 200);
    rig.AddBone("Cloak_1", "Body", 400, 50, 170, 220);
    rig.AddBone("Cloak_2", "Cloak_1", 220, 0, 0, 220);
    rig.AddBone("Arm", "Body", 370, -40, -50, 260);
    rig.AddBone("Hand", "Arm", 260, 0, 0, 200);
    rig.AddBone("Mask", "Hand", 150, 110, -40, 0);
    rig.AddBone("Glow", "Mask", 0, 0, 0, 0);
}

// Needs the bones from BuildRig, since several pictures are placed by the bones' world positions.
// Slots are drawn in the order they are added: the cape lies at the back and the mask in front.
void BuildAttachments(Export& e)
{
    namespace cp = character_parts;
    namespace pp = prop_parts;
    Rig& rig = e.rig;
    const double ppu = kPixelsPerUnit;

    rig.AddSlot({"Cloak", "Cloak_1", "menu_cape", "", ""});
    // The band's 260 degrees are Cloak_1's world angle, 90 + 170, so the mesh hangs along its
    // bones. Change both together.
    Strip cape = Band({-20, 430}, 260, 420, 70, 125, 6, PictureRuns::Down);
    // The weight passes from Body to Cloak_1 and on to Cloak_2, so the top stays with the body
    // while the lower end swings.
    cape.anchors = {
        {{{"Body", 1.0}}, 0.05}, {{{"Cloak_1", 1.0}}, 0.35}, {{{"Cloak_2", 1.0}}, 0.85}};
    rig.Attach(
        "default", "Cloak", "menu_cape",
        rig.Mesh("Cloak_1", "menu_cape", BuildStrip(cape), cp::kCape[0] * 2.0, cp::kCape[1] * 2.0));
    e.atlas.Add("menu_cape", cp::Cape(ppu, 2.0));

    rig.AddSlot({"Body", "Body", "menu_cloak", "", ""});
    rig.Attach("default", "Body", "menu_cloak",
               rig.Region("Body", "menu_cloak", {0, 220}, pp::kCloak[0], pp::kCloak[1]));
    e.atlas.Add("menu_cloak", pp::MenuCloak(ppu));

    rig.AddSlot({"Head", "Head", "menu_hood", "", ""});
    rig.Attach("default", "Head", "menu_hood",
               rig.Region("Head", "menu_hood", {8, 556}, cp::kHood[0] * 2.2, cp::kHood[1] * 2.2));
    e.atlas.Add("menu_hood", cp::Hood(ppu, 2.2));

    rig.AddSlot({"Arm", "Arm", "menu_arm", "", ""});
    Strip arm = Band(rig.WorldPoint("Arm", {0, 0}), rig.World("Arm").Angle(), 272, 40, 30, 8,
                     PictureRuns::Right);
    // The far end follows Hand, which lets the arm bend into the wrist instead of parting from the
    // claw.
    arm.anchors = {{{{"Arm", 1.0}}, 0.1}, {{{"Hand", 1.0}}, 0.95}};
    rig.Attach("default", "Arm", "menu_arm",
               rig.Mesh("Arm", "menu_arm", BuildStrip(arm), cp::kCursedArm[0] * 1.7,
                        cp::kCursedArm[1] * 1.7));
    e.atlas.Add("menu_arm", cp::CursedArm(ppu, 1.7));

    rig.AddSlot({"Hand", "Hand", "menu_claw", "", ""});
    rig.Attach("default", "Hand", "menu_claw",
               rig.Region("Hand", "menu_claw", rig.WorldPoint("Hand", {120, 0}), cp::kClaw[0] * 1.6,
                          cp::kClaw[1] * 1.6, rig.World("Hand").Angle()));
    e.atlas.Add("menu_claw", cp::Claw(ppu, 1.6));

    // Glow and mask share this centre. The Glow bone is a child of Mask without an offset, so it
    // follows the mask yet can be scaled alone.
    const Vec2 mask = rig.WorldPoint("Mask", {0, 0});
    rig.AddSlot({"Glow", "Glow", "menu_glow", "additive", ""});
    rig.Attach("default", "Glow", "menu_glow",
               rig.Mesh("Glow", "menu_glow",
                        BuildQuad("Glow", mask, cp::kMaskGlow[0] * 2.2, cp::kMaskGlow[1] * 2.2),
                        cp::kMaskGlow[0] * 2.2, cp::kMaskGlow[1] * 2.2));
    e.atlas.Add("menu_glow", cp::MaskGlow(ppu, 2.2));
    rig.AddSlot({"Mask", "Mask", "menu_mask", "", ""});
    rig.Attach("default", "Mask", "menu_mask",
               rig.Region("Mask", "menu_mask", mask, cp::kMask[0] * 2.0, cp::kMask[1] * 2.0));
    e.atlas.Add("menu_mask", cp::Mask(ppu, 3, 2.0));
}
} // namespace

// The rig must be complete before the attachments are built on it; the animations then refer to
// its bones and slots by name.
Export MakeMenuFigure()
{
    Export e("menu");
    BuildRig(e.rig);
    BuildAttachments(e);
    {
        AnimationDef& a = e.Animation("Idle");
        // Every cycle shares this length, so all bones close the loop together. The tint keys of
        // Glow below spell out 1.5 and 3.0 and must change with it.
        const double d = 3.0;
        const int n = 6;
        a.Cycle("Body", "scale", d, n,
                [](double p) {
                    // Body's x axis points up, so breathing stretches the figure in height only.
                    return std::vector<double>{1.0 + 0.012 * Swell(p), 1.0};
                });
        a.Cycle("Head", "rotate", d, n,
                [](double p) { return std::vector<double>{2.0 * Wave(p, 1, 0.4)}; });
        a.Cycle("Cloak_1", "rotate", d, n,
                [](double p) { return std::vector<double>{-3.0 + 4.0 * Wave(p, 1, -0.5)}; });
        // A wider swing and a different phase from Cloak_1 keep the two parts of the cape from
        // moving as one stiff piece.
        a.Cycle("Cloak_2", "rotate", d, n,
                [](double p) { return std::vector<double>{-2.0 + 6.0 * Wave(p, 1, -1.3)}; });
        a.Cycle("Arm", "rotate", d, n,
                [](double p) { return std::vector<double>{3.0 * Wave(p, 1)}; });
        a.Cycle("Hand", "rotate", d, n,
                [](double p) { return std::vector<double>{-4.0 * Wave(p, 1, 0.6)}; });
        a.Cycle("Mask", "translate", d, n,
                [](double p) {
                    // The shift is along Hand's y axis, which is tilted by 40 degrees in the setup
                    // pose, so the mask does not bob straight up.
                    return std::vector<double>{0.0, 12.0 * Wave(p, 1)};
                });
        a.Cycle("Mask", "rotate", d, n,
                [](double p) { return std::vector<double>{4.0 * Wave(p, 1, 1.0)}; });
        a.Cycle("Glow", "scale", d, n,
                [](double p)
                {
                    const double k = 1.0 + 0.08 * Wave(p, 2);
                    return std::vector<double>{k, k};
                });
        // The first and last colour are equal, so the loop has no jump. Alpha goes from 8c, about
        // 0.55, to full and back.
        a.Tint("Glow", {{0.0, Hex("ffffff8c")}, {1.5, Hex("ffffffff")}, {3.0, Hex("ffffff8c")}});
    }
    {
        AnimationDef& a = e.Animation("Look");
        // Head turns 14 degrees, holds from 0.5 s to 1.5 s and returns. Head and Hand start and
        // end at 0, their setup pose.
        a.Rotate("Head", {{0.0, 0.0}, {0.5, 14.0}, {1.5, 14.0}, {2.0, 0.0}});
        a.Rotate("Hand", {{0.0, 0.0}, {0.6, 8.0}, {2.0, 0.0}});
        a.Scale("Glow", {{0.0, 1.0, 1.0, kEaseOut}, {0.6, 1.35, 1.35}, {2.0, 1.0, 1.0}});
        a.Tint("Glow", {{0.0, Hex("ffffff99")}, {0.6, Hex("ffffffff")}, {2.0, Hex("ffffff99")}});
    }
    return e;
}
