// The noise a breaking jar makes: rings of sound spreading out and fading,
// and a burst at the start. Ring scale 1 is one world unit of radius, so the
// editor's drawing at the hearing radius shows the radius.
#include "Exports.h"
#include "PartPainting.h"
#include "PropParts.h"

#include <cmath>

namespace
{
namespace parts = prop_parts;

constexpr double kLoop = 1.5;
constexpr int kRings = 3;

double RingScale(double phase)
{
    return 0.15 + 0.85 * phase;
}
double RingAlpha(double phase)
{
    return phase < 0.1 ? 9.0 * phase : 1.0 - phase;
}

// Keys of one ring that starts `offset` seconds into the loop: it grows and
// fades over the whole loop and jumps back (unseen, at alpha 0) when it ends.
void AddRing(AnimationDef& a, const std::string& bone, const std::string& slot, double offset)
{
    struct Sample
    {
        double time;
        double phase;
        Ease ease;
    };
    std::vector<Sample> samples;
    const double startPhase = std::fmod(kLoop - offset, kLoop) / kLoop;
    samples.push_back({0.0, startPhase, kLinear});
    if (offset > 0.0)
    {
        samples.push_back({kLoop - offset, 1.0, kStepped});
        samples.push_back({kLoop - offset + 0.001, 0.0, kLinear});
        samples.push_back({kLoop - offset + 0.1 * kLoop, 0.1, kLinear});
        samples.push_back({kLoop, startPhase, kLinear});
    }
    else
    {
        samples.push_back({0.1 * kLoop, 0.1, kLinear});
        samples.push_back({kLoop, 1.0, kLinear});
    }
    std::vector<K2> scale;
    std::vector<ColourKey> colour;
    for (const Sample& s : samples)
    {
        scale.push_back({s.time, RingScale(s.phase), RingScale(s.phase), s.ease});
        colour.push_back({s.time, WithAlpha(Hex("fff2c8"), RingAlpha(s.phase)), s.ease});
    }
    a.Scale(bone, scale);
    a.Tint(slot, colour);
}
} // namespace

Export MakeNoiseSource()
{
    Export e("noise");
    Rig& rig = e.rig;
    rig.AddBone("root", "", 0, 0, 0, 0);
    rig.AddBone("Burst", "root", 0, 0, 0, 0);
    for (int k = 1; k <= kRings; ++k)
        rig.AddBone("Ring_" + std::to_string(k), "root", 0, 0, 0, 0);
    // Rings are meshes so that their slot colour fades them.
    for (int k = 1; k <= kRings; ++k)
    {
        const std::string name = "Ring_" + std::to_string(k);
        rig.AddSlot({name, name, "ring", "", ""});
        rig.Attach("default", name, "ring",
                   rig.Mesh(name, "noise_ring",
                            BuildQuad(name, {0, 0}, parts::kRing[0], parts::kRing[1]),
                            parts::kRing[0], parts::kRing[1]));
    }
    rig.AddSlot({"Burst", "Burst", "noise_burst", "", ""});
    rig.Attach("default", "Burst", "noise_burst",
               rig.Region("Burst", "noise_burst", {0, 0}, parts::kBurst[0], parts::kBurst[1]));
    e.atlas.Add("noise_ring", parts::NoiseRing(0.2));
    e.atlas.Add("noise_burst", parts::NoiseBurst(0.3));

    AnimationDef& a = e.Animation("animation");
    for (int k = 1; k <= kRings; ++k)
        AddRing(a, "Ring_" + std::to_string(k), "Ring_" + std::to_string(k),
                (k - 1) * kLoop / kRings);
    a.Scale("Burst",
            {{0.0, 0.3, 0.3, kEaseOut}, {0.25, 1.1, 1.1}, {0.35, 1.25, 1.25}, {kLoop, 1.25, 1.25}});
    a.Rotate("Burst", {{0.0, 0.0}, {0.35, 20.0}});
    a.Show("Burst", {{0.0, "noise_burst"}, {0.35, std::nullopt}});
    return e;
}
