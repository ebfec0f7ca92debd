/*
 * Paints the separate pieces of a 2D character as signed-distance shapes, one canvas per function.
 * Every function hands PaintPart two entries of the part's own constant, a pixel density and a
 * callback that does the drawing. Coordinates inside a callback are fixed part units with y
 * pointing up, so density and scale change the resolution without touching the shapes. Calls paint
 * in sequence and later ones cover earlier ones, which makes statement order part of the picture.
 * The functions share only the palette constants and a few helpers, so they can be called in any
 * order.
 */
#include "CharacterParts.h"

#include "PartPainting.h"

namespace character_parts
{
namespace
{
// The Colour suffix keeps this name apart from kHood, which holds the part's own numbers and is
// indexed in Hood. The tunic, boot and cape colours carry it for the same reason.
const Colour kHoodColour = Hex("3a4166");
const Colour kHoodShadow = Hex("15121d");
const Colour kFace = Hex("e4cbb0");
const Colour kTunicColour = Hex("4d6069");
const Colour kBelt = Hex("5e3d25");
const Colour kGold = Hex("c9a24a");
const Colour kScarf = Hex("962839");
const Colour kTrousers = Hex("54423a");
const Colour kBootColour = Hex("2e231d");
const Colour kSleeve = Hex("333a5e");
const Colour kCapeColour = Hex("2c3152");
const Colour kCursed = Hex("3d1b45");
const Colour kVein = Hex("ff3a55");
const Colour kBone = Hex("efe7d6");

// The cursed arm and its claw: darker at the edges than plain skin.
Style CursedSkin()
{
    Style skin = Skin(kCursed);
    skin.rim = 0.5;
    return skin;
}

void Vein(Painter& p, Vec2 a, Vec2 c, Vec2 b, double width)
{
    const std::vector<Vec2> line = Curve(a, c, b);
    p.Flat(Tube(line, width * 2.2, width * 1.4), WithAlpha(kVein, 0.25));
    p.Flat(Tube(line, width, width * 0.6), kVein);
}
} // namespace

Canvas Hood(double ppu, double scale)
{
    return PaintPart(
        kHood[0], kHood[1], ppu * scale,
        [](Painter& p)
        {
            // Joining the head, the swept-back tip and the collar before filling makes them one
            // shape, so no edge is drawn where they overlap.
            const Sdf hood = Union({Ellipse({-2, 4}, 58, 62),
                                    Tube(Curve({-22, 34}, {-46, 62}, {-70, 70}), 26, 3),
                                    Ellipse({-10, -44}, 56, 24)});
            p.Fill(hood, Cloth(kHoodColour));
            // Seam from the tip down the back of the hood.
            p.Flat(Tube(Curve({-64, 68}, {-46, 24}, {-50, -30}), 1.6, 1.2),
                   Shade(kHoodColour, 0.6));
            const Sdf opening = Ellipse({24, -4}, 30, 42, -10);
            // The opening grown by 5 goes down first and the dark opening covers its middle,
            // leaving a lighter hem 5 units wide.
            p.Flat(Grow(opening, 5), Shade(kHoodColour, 1.35));
            p.Flat(opening, kHoodShadow);
            // Shrinking the opening by 3 before the cut keeps a band of shadow between face and
            // hem. The cut matters on the right, where the face reaches about x = 55 and the
            // opening only about 54.
            const Sdf face = Intersect(Ellipse({36, -10}, 19, 31, -8), Grow(opening, -3));
            p.Gradient(face, Shade(kFace, 0.35), kFace, 22, -30);
            // The halo has to come before the small bright disc at the same centre, otherwise it
            // would tint the eye.
            p.Glow({40, 4}, 9, WithAlpha(Hex("ffcf6a"), 0.8));
            p.Flat(Circle({40, 4}, 3.2), Hex("fff1c2"));
        });
}

Canvas Tunic(double ppu)
{
    return PaintPart(kTunic[0], kTunic[1], ppu,
                     [](Painter& p)
                     {
                         const Sdf body = Polygon({{-36, 82},
                                                   {34, 84},
                                                   {44, 60},
                                                   {36, 10},
                                                   {40, -30},
                                                   {52, -88},
                                                   {-50, -88},
                                                   {-40, -30},
                                                   {-38, 10},
                                                   {-46, 60}});
                         p.Fill(body, Cloth(kTunicColour));
                         // Multiplying x by 1.25 at the lower end fans the folds outwards: -18
                         // runs to -22.5, 10 to 12.5 and 30 to 37.5. The clip to the body stops
                         // their rounded ends from poking out below the hem at -88.
                         for (const double x : {-18.0, 10.0, 30.0})
                             p.Flat(Intersect(Capsule({x, -34}, {x * 1.25, -86}, 1.5, 2.5), body),
                                    Shade(kTunicColour, 0.6));
                         // Cutting the belt with the body grown by 1 makes it follow the waist
                         // while standing slightly proud of the tunic.
                         p.Fill(Intersect(Box({0, -22}, 70, 9), Grow(body, 1)), Cloth(kBelt));
                         Style buckle = Metal(kGold);
                         p.Fill(Box({22, -22}, 8, 9, 2), buckle);
                         p.Flat(Box({22, -22}, 3, 5, 1), Shade(kBelt, 0.7));
                         p.Fill(
                             Union(Ellipse({0, 76}, 36, 12), Capsule({-22, 74}, {-44, 36}, 11, 6)),
                             Cloth(kScarf));
                     });
}

Canvas Thigh(double ppu, bool back)
{
    return PaintPart(
        kThigh[0], kThigh[1], ppu,
        [back](Painter& p)
        {
            // The lower radius of 18 equals the upper radius of the trouser leg in Shin. Change
            // them together, or the outline will jump at the knee.
            p.Fill(Capsule({0, 58}, {0, -60}, 25, 18), Cloth(Back(kTrousers, back)));
            p.Flat(Capsule({8, 20}, {6, -40}, 1.5, 1.5), Shade(Back(kTrousers, back), 0.7));
        });
}

Canvas Shin(double ppu, bool back)
{
    return PaintPart(kShin[0], kShin[1], ppu,
                     [back](Painter& p)
                     {
                         p.Fill(Capsule({0, 52}, {0, 8}, 18, 17), Cloth(Back(kTrousers, back)));
                         // The boot shaft goes over the bottom of the trouser leg, and the cuff
                         // painted next lies across both.
                         p.Fill(Capsule({0, 16}, {1, -50}, 19, 17), Cloth(Back(kBootColour, back)));
                         p.Fill(Box({0, 20}, 21, 6, 3), Cloth(Back(Hex("4a382e"), back)));
                     });
}

Canvas Boot(double ppu, bool back)
{
    return PaintPart(
        kBoot[0], kBoot[1], ppu,
        [back](Painter& p)
        {
            // The side's colour is worked out once, so the sole and the crease are shaded from it
            // and stay in step with the boot on either side.
            const Colour c = Back(kBootColour, back);
            p.Fill(Union(Capsule({-22, 4}, {24, -6}, 16, 11), Box({4, -10}, 36, 8, 5)), Cloth(c));
            p.Fill(Box({4, -16}, 38, 4, 3), Cloth(Shade(c, 0.6)));
            p.Flat(Capsule({-8, 6}, {8, 2}, 1.2, 1.2), Shade(c, 1.6));
        });
}

Canvas SleeveUpper(double ppu, bool back)
{
    return PaintPart(kSleeveUpper[0], kSleeveUpper[1], ppu,
                     [back](Painter& p) {
                         // The lower radius of 17 matches the top of SleeveLower, which keeps the
                         // elbow continuous.
                         p.Fill(Capsule({0, 42}, {0, -42}, 21, 17), Cloth(Back(kSleeve, back)));
                     });
}

Canvas SleeveLower(double ppu, bool back)
{
    return PaintPart(kSleeveLower[0], kSleeveLower[1], ppu,
                     [back](Painter& p)
                     {
                         p.Fill(Capsule({0, 40}, {0, -34}, 17, 14), Cloth(Back(kSleeve, back)));
                         p.Fill(Box({0, -34}, 16, 6, 3), Cloth(Back(Shade(kSleeve, 1.4), back)));
                     });
}

Canvas SmallHand(double ppu, bool back)
{
    return PaintPart(kHand[0], kHand[1], ppu,
                     [back](Painter& p)
                     {
                         // The thumb is merged into the palm before filling, so the hand gets a
                         // single contour.
                         p.Fill(Union(Ellipse({0, -2}, 13, 17), Capsule({8, 4}, {13, -6}, 5, 4)),
                                Skin(Back(kFace, back)));
                     });
}

Canvas Cape(double ppu, double scale)
{
    return PaintPart(kCape[0], kCape[1], ppu * scale,
                     [](Painter& p)
                     {
                         // The lower points alternate between about -110 and -134 to give a ragged
                         // hem.
                         const Sdf cape = Polygon({{-60, 135},
                                                   {60, 135},
                                                   {60, -110},
                                                   {44, -131},
                                                   {28, -112},
                                                   {10, -134},
                                                   {-8, -114},
                                                   {-26, -133},
                                                   {-44, -113},
                                                   {-60, -128}});
                         Style cloth = Cloth(kCapeColour);
                         cloth.outlinePixels = 1.0;
                         p.Fill(cape, cloth);
                         // The folds spread slightly, with 24 ending at 26.4. That one stops at y
                         // = -112 right beside the notch at {28, -112}, so without the clip to the
                         // cape its rounded end would hang below the cloth.
                         for (const double x : {-34.0, -6.0, 24.0})
                             p.Flat(Intersect(Capsule({x, 120}, {x * 1.1, -112}, 2.5, 4.0), cape),
                                    WithAlpha(Shade(kCapeColour, 0.45), 0.7));
                         // The box limits the coloured edge to the bottom of the cape; the outline
                         // alone would run all the way round.
                         p.Flat(Intersect(Grow(Outline(cape, 6), 0), Box({0, -110}, 60, 30)),
                                WithAlpha(Hex("8a2434"), 0.8));
                     });
}

Canvas CursedArm(double ppu, double scale)
{
    return PaintPart(kCursedArm[0], kCursedArm[1], ppu * scale,
                     [](Painter& p)
                     {
                         p.Fill(Capsule({-74, 0}, {78, 0}, 22, 16), CursedSkin());
                         // This vein starts under the sleeve remnant: at y = 6 the torn edge lies
                         // near x = -47.6, while the vein begins at -50. The sleeve must therefore
                         // be painted after it, so that the vein seems to emerge from the cloth.
                         Vein(p, {-50, 6}, {0, 14}, {60, 2}, 1.6);
                         Vein(p, {-30, -8}, {20, -12}, {74, -3}, 1.3);
                         // What is left of the sleeve at the shoulder.
                         p.Fill(Polygon({{-80, 24},
                                         {-44, 24},
                                         {-50, 8},
                                         {-38, -2},
                                         {-48, -12},
                                         {-40, -24},
                                         {-80, -24}}),
                                Cloth(kSleeve));
                     });
}

Canvas Claw(double ppu, double scale)
{
    return PaintPart(kClaw[0], kClaw[1], ppu * scale,
                     [](Painter& p)
                     {
                         struct Finger
                         {
                             // a is the root, c the control point and b the tip of the finger's
                             // curve; r is the thickness at the root, which halves by the tip.
                             Vec2 a, c, b;
                             double r;
                         };
                         const Finger fingers[] = {{{-20, 18}, {30, 40}, {80, 44}, 12},
                                                   {{-15, 6}, {45, 16}, {90, 12}, 13},
                                                   {{-15, -8}, {40, -16}, {84, -24}, 12},
                                                   {{-25, -22}, {20, -40}, {58, -48}, 10},
                                                   {{-50, 26}, {-25, 46}, {2, 52}, 10}};
                         // The palm and all fingers are collected and filled as one union, so no
                         // outlines cross the hand where the fingers join it.
                         std::vector<Sdf> parts{Ellipse({-50, 0}, 40, 33)};
                         for (const Finger& f : fingers)
                             parts.push_back(Tube(Curve(f.a, f.c, f.b), f.r, f.r * 0.5));
                         p.Fill(Union(parts), CursedSkin());
                         Style claw = Metal(Hex("b3243a"));
                         claw.rim = 0.3;
                         for (const Finger& f : fingers)
                         {
                             // The nail continues the line from control point to tip, so c and b
                             // must differ or the division by length breaks down. For the second
                             // finger, {45, 16} to {90, 12} gives a direction of about {0.996,
                             // -0.089}.
                             const Vec2 dir = (f.b - f.c) * (1.0 / Length(f.b - f.c));
                             const Vec2 side{-dir.y, dir.x};
                             // The base spans 0.55 r to either side of the fingertip, a little
                             // more than the finger's final 0.5 r, so the nail covers its end. The
                             // point lies 16 units ahead and 2 units against side, which hooks it
                             // downwards; for the second finger it lands near {105.8, 8.6}.
                             p.Fill(
                                 Polygon({f.b + side * (f.r * 0.55), f.b + dir * 16.0 - side * 2.0,
                                          f.b - side * (f.r * 0.55)}),
                                 claw);
                         }
                         Vein(p, {-80, 4}, {-50, 10}, {-20, 18}, 1.4);
                         Vein(p, {-70, -6}, {-30, -4}, {30, 10}, 1.2);
                         p.Glow({-45, 0}, 22, WithAlpha(kVein, 0.35));
                     });
}

// Variants 2, 3 and 4 add their own markings, and any other number yields the plain bone mask
// without an error.
Canvas Mask(double ppu, int variant, double scale)
{
    return PaintPart(
        kMask[0], kMask[1], ppu * scale,
        [variant](Painter& p)
        {
            const Sdf mask =
                Union(Ellipse({0, 6}, 33, 40), Polygon({{-24, -18}, {26, -18}, {4, -46}}));
            Colour base = kBone;
            if (variant == 4)
                base = Hex("c9c0c8");
            Style style = Skin(base);
            style.rim = 0.3;
            p.Fill(mask, style);
            const Sdf eyes = Union(Ellipse({14, 8}, 8, 6, 10), Ellipse({-9, 8}, 7, 6, -5));
            // One stripe passes through each eye centre and is clipped to the mask. The eyes are
            // painted later and stay visible on top.
            if (variant == 2)
                for (const double x : {14.0, -9.0})
                    p.Flat(Intersect(Capsule({x, 30}, {x + 1, -30}, 3, 2), mask), Hex("b3243a"));
            if (variant == 3)
            {
                p.Flat(Intersect(Outline(Ellipse({0, 6}, 29, 36), 3), mask), Hex("b3243a"));
                p.Flat(Intersect(Tube(Curve({-20, 30}, {2, 18}, {24, 32}), 2.5, 2.5), mask),
                       Hex("1c1418"));
                p.Flat(Intersect(Polygon({{2, -4}, {10, -10}, {4, -30}, {-2, -12}}), mask),
                       Hex("b3243a"));
                // The gold edge comes last among these markings, so it covers any of them that
                // reach the rim.
                p.Flat(Outline(mask, 2.5), kGold);
            }
            if (variant == 4)
            {
                // This crack is not clipped, so its points must stay inside the mask by
                // themselves: it starts at y = 44, just under the crown at 46.
                p.Flat(Tube({{-6, 44}, {-2, 24}, {-10, 10}, {-4, -6}, {-12, -28}}, 1.3, 0.8),
                       Hex("2a1a2c"));
                p.Glow({14, 8}, 16, WithAlpha(Hex("b04aff"), 0.7));
                p.Glow({-9, 8}, 14, WithAlpha(Hex("b04aff"), 0.7));
            }
            // Eyes and mouth come after the variant branches so that stripes and glows cannot
            // cover them.
            p.Flat(eyes, Hex("140c12"));
            p.Flat(Capsule({-4, -22}, {14, -21}, 1.6, 1.6), Hex("140c12"));
        });
}

Canvas MaskGlow(double ppu, double scale)
{
    return PaintPart(kMaskGlow[0], kMaskGlow[1], ppu * scale,
                     [](Painter& p)
                     {
                         // There is no filled shape here, only a wide red glow with a smaller,
                         // paler one over its centre, so the part has no outline.
                         p.Glow({0, 0}, 78, WithAlpha(Hex("ff3046"), 0.55), 1.6);
                         p.Glow({0, 0}, 40, WithAlpha(Hex("ffb0a0"), 0.45), 2.0);
                     });
}
} // namespace character_parts
