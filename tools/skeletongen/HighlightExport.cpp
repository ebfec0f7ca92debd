// The marker the game puts on the hook target the aim points at: a dashed
// ring with four arrows closing in, turning a quarter per two-second loop
// (the game plays it three times as fast).
#include "Exports.h"
#include "PartPainting.h"
#include "PropParts.h"

Export MakeHighlight()
{
    namespace parts = prop_parts;
    Export e("highlight");
    Rig& rig = e.rig;
    rig.AddBone("root", "", 0, 0, 0, 0);
    rig.AddBone("Ring", "root", 0, 0, 0, 0);
    rig.AddBone("Spin", "root", 0, 0, 0, 0);
    rig.AddSlot({"Ring", "Ring", "reticle_ring", "", ""});
    rig.Attach("default", "Ring", "reticle_ring",
               rig.Region("Ring", "reticle_ring", {0, 0}, parts::kReticle[0], parts::kReticle[1]));
    for (int k = 1; k <= 4; ++k)
    {
        const std::string name = "Arrow_" + std::to_string(k);
        const double angle = 90.0 * (k - 1) + 45.0;
        const Vec2 at = Direction(angle) * 190.0;
        // Each arrow's x axis points at the centre.
        rig.AddBone(name, "Spin", at.x, at.y, angle + 180.0, 40);
        rig.AddSlot({name, name, "reticle_arrow", "", ""});
        rig.Attach("default", name, "reticle_arrow",
                   rig.Region(name, "reticle_arrow", rig.WorldPoint(name, {0, 0}), parts::kArrow[0],
                              parts::kArrow[1], rig.World(name).Angle()));
    }
    e.atlas.Add("reticle_ring", parts::ReticleRing(0.35));
    e.atlas.Add("reticle_arrow", parts::ReticleArrow(0.5));

    AnimationDef& a = e.Animation("Pulse");
    a.Rotate("Spin", {{0.0, 0.0, kLinear}, {1.0, -45.0, kLinear}, {2.0, -90.0}});
    for (int k = 1; k <= 4; ++k)
        a.Translate("Arrow_" + std::to_string(k),
                    {{0.0, 0.0, 0.0}, {1.0, 36.0, 0.0}, {2.0, 0.0, 0.0}});
    a.Scale("Ring", {{0.0, 1.0, 1.0}, {1.0, 1.12, 1.12}, {2.0, 1.0, 1.0}});
    return e;
}
