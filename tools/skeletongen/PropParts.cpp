/*
 * Paints each prop picture by handing PaintPart a design size and a lambda that layers shapes on
 * the painter. Coordinates are design units around the picture's centre, so they have to fit
 * within half the matching size constant, while `ppu` changes only the resolution. Within a lambda
 * the order of calls is the stacking order. Shared colours and the hand style keep the creature's
 * pieces matching.
 */
#include "PropParts.h"

#include "PartPainting.h"

#include <cmath>

namespace prop_parts
{
namespace
{
const Colour kFlesh = Hex("4b3556");
const Colour kBelly = Hex("a06f8c");
const Colour kSucker = Hex("dcaabd");
const Colour kSound = Hex("fff0b8");
const Colour kMarker = Hex("ffb347");

// The creature's hand: darker at the edges than plain skin.
Style HandSkin()
{
    Style skin = Skin(kFlesh);
    skin.rim = 0.45;
    return skin;
}
} // namespace

Canvas Tentacle(double ppu)
{
    return PaintPart(
        kTentacle[0], kTentacle[1], ppu,
        [](Painter& p)
        {
            const double h = kTentacle[1] * 0.5;
            const Sdf body = Box({0, 0}, 118, h, 60);
            Style skin = Skin(kFlesh);
            skin.rim = 0.5;
            skin.rimUnits = 40;
            // Without the top light the long body keeps an even brightness from end to end.
            skin.light = 0.0;
            p.Fill(body, skin);
            // The inner side of the curl (left) is paler and carries the suckers.
            p.Fill(Intersect(Box({-70, 0}, 40, h - 40, 30), body), Skin(kBelly));
            for (int i = 0; i < 26; ++i)
            {
                // The 26 suckers sit 82 units apart, from y = -1050 to y = 1000. Changing the
                // count or the spacing has to keep the last one below the top at 1120.
                const double y = -h + 70 + i * 82.0;
                // The radius shrinks with height, from about 25.6 for the first sucker to about
                // 12.8 for the last.
                const double r = 26.0 - 14.0 * (y + h) / (2 * h);
                Style sucker = Skin(kSucker);
                sucker.rim = 0.6;
                // The rim is tied to the radius so that small suckers are shaded in the same
                // proportion as large ones.
                sucker.rimUnits = r * 0.6;
                p.Fill(Circle({-72, y}, r), sucker);
                p.Flat(Circle({-72, y}, r * 0.4), Shade(kFlesh, 0.8));
            }
            // Short slanted creases on the outer side, 150 units apart. They are flat strokes, so
            // they get no outline of their own.
            for (int i = 0; i < 14; ++i)
                p.Flat(Capsule({20, -h + 100 + i * 150.0}, {70, -h + 140 + i * 150.0}, 4, 2),
                       Shade(kFlesh, 0.7));
        });
}

Canvas Palm(double ppu)
{
    return PaintPart(
        kPalm[0], kPalm[1], ppu,
        [](Painter& p)
        {
            Style skin = HandSkin();
            skin.rimUnits = 24;
            // One Fill of the union gives both shapes a common outline, where two fills would draw
            // a line across the joint. The capsule's left end reaches x = -160, past the picture's
            // edge at -120, so that side is cut off open.
            p.Fill(Union(Ellipse({0, 0}, 100, 90), Capsule({-110, 0}, {-40, 0}, 50, 70)), skin);
            p.Fill(Ellipse({10, 0}, 60, 55), Skin(kBelly));
            p.Flat(Tube(Curve({-20, -40}, {20, 0}, {0, 50}), 3, 2), Shade(kBelly, 0.7));
        });
}

Canvas FingerBase(double ppu)
{
    return PaintPart(kFingerBase[0], kFingerBase[1], ppu,
                     [](Painter& p)
                     {
                         p.Fill(Capsule({-44, 0}, {48, 0}, 24, 19), HandSkin());
                         p.Flat(Capsule({40, -8}, {40, 8}, 2, 2), Shade(kFlesh, 0.6));
                     });
}

Canvas FingerTip(double ppu)
{
    return PaintPart(kFingerTip[0], kFingerTip[1], ppu,
                     [](Painter& p)
                     {
                         p.Fill(Capsule({-42, 0}, {22, 0}, 19, 13), HandSkin());
                         Style claw = Metal(Hex("e8dccc"));
                         // The claw goes on after the finger and begins at x = 14, inside the
                         // capsule that ends at x = 35, so no gap shows between them.
                         p.Fill(Polygon({{14, 12}, {58, 2}, {14, -10}}), claw);
                     });
}

Canvas NoiseRing(double ppu)
{
    return PaintPart(kRing[0], kRing[1], ppu,
                     [](Painter& p)
                     {
                         // The wide faint band comes first; the narrow bright one on the same
                         // radius then covers its middle and leaves the rest as a soft fringe.
                         p.Flat(Outline(Circle({0, 0}, 268), 30), WithAlpha(kSound, 0.35));
                         p.Flat(Outline(Circle({0, 0}, 268), 12), WithAlpha(kSound, 0.9));
                         p.Flat(Outline(Circle({0, 0}, 236), 5), WithAlpha(kSound, 0.5));
                     });
}

Canvas NoiseBurst(double ppu)
{
    return PaintPart(kBurst[0], kBurst[1], ppu,
                     [](Painter& p)
                     {
                         std::vector<Vec2> star;
                         for (int k = 0; k < 16; ++k)
                         {
                             // Alternating radii at steps of 22.5 degrees make a star of eight
                             // spikes: k = 0 is a tip at (112, 0), and k = 1 is a notch 46 from
                             // the centre.
                             const double r = k % 2 == 0 ? 112.0 : 46.0;
                             const double a = kPi * k / 8.0;
                             star.push_back({r * std::cos(a), r * std::sin(a)});
                         }
                         // The glow reaches 118, just past the tips at 112 and still within the
                         // picture's half size of 120.
                         p.Glow({0, 0}, 118, WithAlpha(kSound, 0.5));
                         Style style = Metal(kSound);
                         style.outline = Hex("a0682a");
                         p.Fill(Polygon(star), style);
                     });
}

Canvas ReticleRing(double ppu)
{
    return PaintPart(kReticle[0], kReticle[1], ppu,
                     [](Painter& p)
                     {
                         std::vector<Sdf> dashes;
                         for (int k = 0; k < 12; ++k)
                         {
                             // Each dash fills 0.15 to 0.75 of a 30 degree step: the first runs
                             // from 4.5 to 22.5 degrees, which leaves gaps of 12 degrees.
                             const double a0 = 2 * kPi * (k + 0.15) / 12.0;
                             const double a1 = 2 * kPi * (k + 0.75) / 12.0;
                             // The middle point lies on the circle too, so the dash bends with the
                             // ring where a straight chord would cut inside it.
                             dashes.push_back(Tube({Vec2{128 * std::cos(a0), 128 * std::sin(a0)},
                                                    Vec2{128 * std::cos((a0 + a1) / 2),
                                                         128 * std::sin((a0 + a1) / 2)},
                                                    Vec2{128 * std::cos(a1), 128 * std::sin(a1)}},
                                                   7, 7));
                         }
                         Style style = Metal(kMarker);
                         style.outlinePixels = 1.0;
                         p.Fill(Union(dashes), style);
                         p.Flat(Circle({0, 0}, 10), WithAlpha(kMarker, 0.8));
                     });
}

Canvas ReticleArrow(double ppu)
{
    return PaintPart(kArrow[0], kArrow[1], ppu,
                     [](Painter& p)
                     {
                         Style style = Metal(Hex("ff6a3a"));
                         // The tip is at +x, so an unrotated arrow points right; the point at
                         // (-14, 0) notches the tail.
                         p.Fill(Polygon({{-30, 24}, {30, 0}, {-30, -24}, {-14, 0}}), style);
                     });
}

Canvas MenuCloak(double ppu)
{
    return PaintPart(
        kCloak[0], kCloak[1], ppu,
        [](Painter& p)
        {
            const Sdf cloak = Polygon({{-70, 200},
                                       {70, 200},
                                       {104, 120},
                                       {130, -200},
                                       {60, -216},
                                       {0, -206},
                                       {-70, -218},
                                       {-136, -200},
                                       {-108, 110}});
            p.Fill(cloak, Cloth(Hex("333a5e")));
            // Folds fan out downwards, since each starts at half its lower x: the one ending at
            // -70 starts at -35. Intersecting with the cloak keeps the strokes from spilling over
            // its hem.
            for (const double x : {-70.0, -20.0, 40.0, 90.0})
                p.Flat(Intersect(Capsule({x * 0.5, 150}, {x, -200}, 3, 6), cloak),
                       WithAlpha(Hex("1c2038"), 0.7));
            // Painted last so that it lies over the cloak's straight top edge at y = 200.
            p.Fill(Union(Ellipse({0, 196}, 80, 26), Capsule({-50, 190}, {-96, 100}, 22, 12)),
                   Cloth(Hex("962839")));
        });
}
} // namespace prop_parts
