// The tentacle creature: a long arm rising from below the view, curling to
// the left, with a clawed hand. "Hand_animation" (track 0) moves only the
// hand, "Tentacle" (track 1) only the chain, so both show at once.
#include "Cycles.h"
#include "Exports.h"
#include "PartPainting.h"
#include "PropParts.h"

#include <cmath>

namespace
{
namespace parts = prop_parts;

// Bones in the arm's chain, numbered from 1, and the length of each one; the rig, the mesh and the
// wave all count on both.
constexpr int kSegments = 10;
constexpr double kSegment = 220.0;

std::string Segment(int i)
{
    return "T" + std::to_string(i);
}

void BuildRig(Rig& rig)
{
    rig.AddBone("root", "", 0, 0, 0, 0);
    // Angles add up along the chain: the first bone points straight up at 90 degrees and each
    // later one turns 6 more, so the tenth, and the hand after it, stand at 144. Each bone starts
    // at the end of its parent, which is why x is the segment length.
    for (int i = 1; i <= kSegments; ++i)
        rig.AddBone(Segment(i), i == 1 ? "root" : Segment(i - 1), i == 1 ? 0.0 : kSegment, 0,
                    i == 1 ? 90 : 6, kSegment);
    rig.AddBone("Hand", Segment(kSegments), kSegment, 0, 0, 120);
    // Per finger: the y offset across the hand and the angle in degrees. Both grow together, so
    // the fingers fan out from Finger_1 to Finger_4.
    const double spread[4][2] = {{-52, -36}, {-18, -12}, {18, 12}, {52, 36}};
    for (int k = 0; k < 4; ++k)
    {
        const std::string f = "Finger_" + std::to_string(k + 1);
        rig.AddBone(f + "a", "Hand", 110, spread[k][0], spread[k][1], 110);
        rig.AddBone(f + "b", f + "a", 110, 0, 0, 100);
    }
    // The thumb's names end in a and b like the fingers', so the same helper can dress it when
    // given "Thumb_".
    rig.AddBone("Thumb_a", "Hand", 30, 70, 70, 90);
    rig.AddBone("Thumb_b", "Thumb_a", 90, 0, 10, 80);
}

// A picture lying along the bone, from its origin outwards.
RegionAttachment AlongBone(const Rig& rig, const std::string& bone, const std::string& path,
                           double offset, double width, double height)
{
    // Region takes world values, so the centre and the angle are both read from the bone's setup
    // pose; the picture then lies straight in the bone's own space.
    return rig.Region(bone, path, rig.WorldPoint(bone, {offset, 0}), width, height,
                      rig.World(bone).Angle());
}

void BuildAttachments(Export& e)
{
    Rig& rig = e.rig;
    rig.AddSlot({"Tentacle", Segment(1), "tentacle", "", ""});
    Strip strip;
    // Two points per bone, at its start and middle; its end is the start of the next bone, and the
    // hand closes the last one. With the two hand points this makes 22.
    for (int i = 1; i <= kSegments; ++i)
        for (const double at : {0.0, 0.5})
            strip.centre.push_back(rig.WorldPoint(Segment(i), {at * kSegment, 0}));
    strip.centre.push_back(rig.WorldPoint("Hand", {0, 0}));
    strip.centre.push_back(rig.WorldPoint("Hand", {40, 0}));
    // The half width falls evenly by point index, from 110 at the base to 46 at the last point.
    for (std::size_t i = 0; i < strip.centre.size(); ++i)
        strip.halfWidth.push_back(110.0 - 64.0 * static_cast<double>(i) /
                                              static_cast<double>(strip.centre.size() - 1));
    // The base takes the v = 1 edge of the image and the tip the v = 0 edge; the left side gets u
    // = 0 and the right side u = 1.
    strip.uvStart = {0.5, 1.0};
    strip.uvEnd = {0.5, 0.0};
    strip.uvAcross = {-0.5, 0.0};
    const double total = kSegments * kSegment + 40.0;
    // Each bone holds fully at its middle, so a joint lies between two anchors and shares the
    // weights of both bones. Over the total of 2240, T1 sits at 110 / 2240 = 0.049 and T10 at 2090
    // / 2240 = 0.933.
    for (int i = 1; i <= kSegments; ++i)
        strip.anchors.push_back({{{Segment(i), 1.0}}, ((i - 0.5) * kSegment) / total});
    strip.anchors.push_back({{{"Hand", 1.0}}, 1.0});
    rig.Attach("default", "Tentacle", "tentacle",
               rig.Mesh(Segment(1), "tentacle", BuildStrip(strip), parts::kTentacle[0],
                        parts::kTentacle[1]));
    e.atlas.Add("tentacle", parts::Tentacle(0.18));

    const double ppu = 0.3;
    // Added once each; the four fingers and the thumb share the base and tip pictures by these
    // names.
    e.atlas.Add("finger_base", parts::FingerBase(ppu));
    e.atlas.Add("finger_tip", parts::FingerTip(ppu));
    e.atlas.Add("palm", parts::Palm(ppu));
    // Dresses one finger, using the same name for slot and bone. The scale applies to the
    // picture's size and its offset but not to the bones: at 0.8 the base picture is centred 44
    // along its bone instead of 55.
    auto finger = [&](const std::string& name, double scale)
    {
        rig.AddSlot({name + "a", name + "a", "finger_base", "", ""});
        rig.Attach("default", name + "a", "finger_base",
                   AlongBone(rig, name + "a", "finger_base", 55 * scale,
                             parts::kFingerBase[0] * scale, parts::kFingerBase[1] * scale));
        rig.AddSlot({name + "b", name + "b", "finger_tip", "", ""});
        rig.Attach("default", name + "b", "finger_tip",
                   AlongBone(rig, name + "b", "finger_tip", 45 * scale,
                             parts::kFingerTip[0] * scale, parts::kFingerTip[1] * scale));
    };
    // The order of these calls is the slot order, which Spine draws from back to front: fingers 4
    // and 3 lie behind the palm, fingers 2 and 1 and the thumb in front.
    finger("Finger_4", 0.9);
    finger("Finger_3", 1.0);
    rig.AddSlot({"Palm", "Hand", "palm", "", ""});
    rig.Attach("default", "Palm", "palm",
               AlongBone(rig, "Hand", "palm", 50, parts::kPalm[0], parts::kPalm[1]));
    finger("Finger_2", 1.0);
    finger("Finger_1", 0.9);
    finger("Thumb_", 0.8);
}
} // namespace

Export MakeTentacle()
{
    Export e("tentacle");
    // The bones must exist first, since the attachments are placed from their world poses.
    BuildRig(e.rig);
    BuildAttachments(e);
    {
        AnimationDef& a = e.Animation("Hand_animation");
        const double d = 2.0;
        const int n = 8;
        // A whole sine turn, so the pose at p = 1 equals the one at p = 0 and the loop closes.
        a.Cycle("Hand", "rotate", d, n,
                [](double p) { return std::vector<double>{12.0 * std::sin(2 * kPi * p)}; });
        for (int k = 1; k <= 4; ++k)
        {
            const std::string f = "Finger_" + std::to_string(k);
            // Each finger runs 0.07 of a cycle apart from its neighbour, and its outer bone
            // another 0.05, so the fingers do not move as one.
            const double lag = 0.07 * k;
            a.Cycle(f + "a", "rotate", d, n,
                    [lag](double p) { return std::vector<double>{-8.0 - 24.0 * Swell(p, lag)}; });
            a.Cycle(f + "b", "rotate", d, n,
                    [lag](double p)
                    { return std::vector<double>{-10.0 - 34.0 * Swell(p, lag + 0.05)}; });
        }
        // The signs are opposite to the fingers', so the thumb turns against them.
        a.Cycle("Thumb_a", "rotate", d, n,
                [](double p) { return std::vector<double>{10.0 + 20.0 * Swell(p, 0.1)}; });
        a.Cycle("Thumb_b", "rotate", d, n,
                [](double p) { return std::vector<double>{8.0 + 24.0 * Swell(p, 0.15)}; });
    }
    {
        // A wave running up the chain, growing towards the tip.
        AnimationDef& a = e.Animation("Tentacle");
        for (int i = 1; i <= kSegments; ++i)
        {
            // From 4.3 degrees at T1 to 16 at T10. The phase lag grows from 0.09 to 0.9 of a
            // cycle, which makes the swing travel along the chain.
            const double amplitude = 3.0 + 1.3 * i;
            const double lag = 0.09 * i;
            a.Cycle(Segment(i), "rotate", 3.0, 8,
                    [=](double p)
                    { return std::vector<double>{amplitude * std::sin(2 * kPi * (p - lag))}; });
        }
    }
    return e;
}
