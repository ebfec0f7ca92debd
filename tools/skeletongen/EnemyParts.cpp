/*
 * Paints the body parts, coat, lamp and effects of the guards. Each public function hands
 * PaintPart a design size, a resolution and a small painting routine, and returns the finished
 * canvas. Coordinates are design units from the middle of the picture with y up, and later strokes
 * cover earlier ones, so the order inside a routine matters. Head, Torso and Coat take their
 * colours from a table by look number; limbs share fixed colours, passed through Back for the far
 * side.
 */
#include "EnemyParts.h"

#include "PartPainting.h"

#include <cmath>

namespace enemy_parts
{
namespace
{
struct Look
{
    Colour skin;
    Colour hair;
    // Also the colour of the breastplate when look is 0, where Torso paints it as metal instead of
    // cloth.
    Colour jacket;
    Colour coat;
};

// 0: the helmeted guard; 1..5: the skins Enemy_1..Enemy_5.
const Look kLooksTable[kLooks] = {
    {Hex("e0b892"), Hex("3a2a20"), Hex("8d98a3"), Hex("27324d")},
    {Hex("e8c4a0"), Hex("6b4424"), Hex("3f5e3c"), Hex("33482f")},
    {Hex("f0d2b8"), Hex("d9b35a"), Hex("7a2a32"), Hex("5a1f27")},
    {Hex("8d5a3c"), Hex("1c1818"), Hex("6a4a2e"), Hex("4a3322")},
    {Hex("c99a70"), Hex("a8442a"), Hex("b08a34"), Hex("7c6124")},
    {Hex("b8916a"), Hex("a9a9a4"), Hex("5a5e66"), Hex("3e4248")},
};

// These colours and the table above are filled in at start-up by calls to Hex, so nothing here
// should be painted from a static initialiser in another source file.
const Colour kShirt = Hex("4a4a56");
const Colour kTrousers = Hex("3d3f47");
const Colour kLeather = Hex("5a3a28");
const Colour kBootColour = Hex("2a2220");
const Colour kBrass = Hex("b58b3c");
const Colour kSteel = Hex("9aa6b0");

// An index outside the table reads row 0 instead of memory past its end.
const Look& LookOf(int look)
{
    return kLooksTable[look >= 0 && look < kLooks ? look : 0];
}

// Skull, jaw and nose are joined before filling, so they share one silhouette without inner edges.
// The eye, mouth and nose lie at positive x because the figure faces right. The brow is left out,
// as it has to go on after the hair.
void Face(Painter& p, const Look& look)
{
    p.Fill(Union({Ellipse({4, 0}, 50, 58), Ellipse({12, -30}, 40, 30), Ellipse({54, -4}, 10, 9)}),
           Skin(look.skin));
    p.Fill(Ellipse({-14, -2}, 10, 14), Skin(Shade(look.skin, 0.85)));
    p.Flat(Ellipse({33, 12}, 7.5, 5.5), Hex("f4f0ea"));
    p.Flat(Circle({36, 12}, 3.2), Hex("1d1a22"));
    p.Flat(Capsule({30, -28}, {44, -26}, 1.8, 1.5), Hex("7a3a36"));
}

// Call it after hair and headgear. The cap of look 4 reaches down to about y 18.5 at x 24, where
// the brow begins at y 22, so painting it earlier would hide that end.
void Brow(Painter& p, const Colour& hair)
{
    p.Flat(Capsule({24, 22}, {43, 25}, 2.8, 2.2), Shade(hair, 0.8));
}
} // namespace

Canvas Head(double ppu, int look)
{
    return PaintPart(
        kHead[0], kHead[1], ppu,
        [look](Painter& p)
        {
            const Look& l = LookOf(look);
            const Sdf front = Ellipse({40, -6}, 34, 40);
            // Cutting the front ellipse out of the cap of hair leaves the face open.
            const Sdf hairCap = Subtract(Ellipse({-4, 18}, 56, 48), front);
            switch (look)
            {
            case 0:
            {
                Face(p, l);
                // Kettle helmet: dome, brim, cheek guard.
                const Sdf dome = Intersect(Ellipse({-2, 22}, 62, 54), Box({0, 50}, 80, 36));
                // The dome is cut off flat at y 14, and the brim, from y 9 to 23, covers that cut.
                p.Fill(Union(dome, Box({0, 16}, 76, 7, 4)), Metal(kSteel));
                p.Fill(Box({-22, -8}, 18, 22, 6), Metal(Shade(kSteel, 0.85)));
                for (const double x : {-50.0, -20.0, 10.0, 40.0})
                    p.Flat(Circle({x, 16}, 2.5), Shade(kSteel, 0.55));
                p.Flat(Capsule({-30, 64}, {30, 64}, 2, 2), Shade(kSteel, 1.3));
                break;
            }
            case 1:
                Face(p, l);
                p.Fill(hairCap, Cloth(l.hair));
                Brow(p, l.hair);
                break;
            case 2:
                // Painted before the face so that this tail of hair hangs behind the head.
                p.Fill(Tube(Curve({-40, 20}, {-72, 0}, {-64, -50}), 14, 7), Cloth(l.hair));
                Face(p, l);
                p.Fill(hairCap, Cloth(l.hair));
                Brow(p, l.hair);
                break;
            case 3:
                Face(p, l);
                // The beard is the part of an ellipse inside a box, with a gap cut out around the
                // mouth. The gap is wider than the mouth line, 4 against 1.8, so skin shows around
                // it.
                p.Fill(Subtract(Intersect(Ellipse({14, -30}, 46, 34), Box({10, -40}, 60, 30)),
                                Capsule({28, -27}, {46, -25}, 4, 3)),
                       Cloth(l.hair));
                p.Fill(hairCap, Cloth(l.hair));
                Brow(p, l.hair);
                break;
            case 4:
                Face(p, l);
                p.Fill(hairCap, Cloth(l.hair));
                p.Fill(Union(Ellipse({-2, 40}, 58, 24), Box({44, 32}, 26, 5, 3)),
                       Cloth(Hex("4e5a3a")));
                Brow(p, l.hair);
                break;
            default:
                Face(p, l);
                p.Fill(Subtract(Intersect(Ellipse({14, -34}, 44, 30), Box({10, -46}, 60, 28)),
                                Capsule({28, -27}, {46, -25}, 4, 3)),
                       Cloth(l.hair));
                // This line lies on the hair, so it has to come after the cap of hair.
                p.Flat(Capsule({-12, 40}, {8, 30}, 2, 2), Shade(l.skin, 0.7));
                Brow(p, l.hair);
                break;
            }
        });
}

// Both kinds of torso start from the same body outline, so belt, collar and neighbouring parts fit
// either of them.
Canvas Torso(double ppu, int look)
{
    return PaintPart(kTorso[0], kTorso[1], ppu,
                     [look](Painter& p)
                     {
                         const Look& l = LookOf(look);
                         const Sdf body = Polygon({{-48, 90},
                                                   {44, 92},
                                                   {56, 70},
                                                   {46, 0},
                                                   {40, -94},
                                                   {-44, -94},
                                                   {-48, 0},
                                                   {-58, 70}});
                         if (look == 0)
                         {
                             p.Fill(body, Cloth(Hex("3c3a44")));
                             // Growing by -6 shrinks the outline, which leaves a rim of the dark
                             // cloth around the plate. The grooves below are clipped to the plate
                             // so they do not run over that rim.
                             const Sdf plate = Intersect(Grow(body, -6), Box({0, 10}, 70, 74));
                             p.Fill(plate, Metal(l.jacket));
                             for (const double y : {30.0, -10.0, -50.0})
                                 p.Flat(Intersect(Capsule({-40, y}, {44, y + 4}, 1.5, 1.5), plate),
                                        Shade(l.jacket, 0.6));
                         }
                         else
                         {
                             p.Fill(body, Cloth(l.jacket));
                             p.Flat(Intersect(Capsule({28, 90}, {30, -80}, 1.5, 1.5), body),
                                    Shade(l.jacket, 0.6));
                             for (const double y : {50.0, 10.0, -30.0})
                                 p.Fill(Circle({36, y}, 4), Metal(kBrass));
                         }
                         // Clipped to the body grown by 1, so the belt follows the waist and
                         // stands out by one unit.
                         p.Fill(Intersect(Box({0, -74}, 70, 9), Grow(body, 1)), Cloth(kLeather));
                         p.Fill(Box({30, -74}, 8, 9, 2), Metal(kBrass));
                         p.Fill(Ellipse({0, 88}, 40, 11),
                                Cloth(Shade(look == 0 ? Hex("3c3a44") : l.jacket, 0.8)));
                     });
}

// The outline is the same for all looks, because the linked meshes of the other skins lay their
// pictures on the default coat's shape. Moving an edge for one look would not move the mesh.
Canvas Coat(double ppu, int look)
{
    return PaintPart(
        kCoat[0], kCoat[1], ppu,
        [look](Painter& p)
        {
            const Look& l = LookOf(look);
            const Sdf coat = Polygon(
                {{-85, 100}, {85, 100}, {85, -84}, {40, -98}, {0, -92}, {-40, -98}, {-85, -84}});
            Style cloth = Cloth(l.coat);
            cloth.outlinePixels = 1.0;
            p.Fill(coat, cloth);
            p.Flat(Intersect(Capsule({20, 100}, {26, -100}, 3, 3), coat), Shade(l.coat, 0.5));
            // The box keeps only the part of the outline band below y -74, which makes a darker
            // hem.
            p.Flat(Intersect(Outline(coat, 10), Box({0, -90}, 90, 16)), Shade(l.coat, 0.75));
            // The folds spread towards the hem: x * 1.1 takes the one at -50 to -55 and the one at
            // 55 to 60.5.
            for (const double x : {-50.0, -10.0, 55.0})
                p.Flat(Intersect(Capsule({x, 80}, {x * 1.1, -86}, 2, 3), coat),
                       WithAlpha(Shade(l.coat, 0.55), 0.6));
        });
}

Canvas UpperArm(double ppu, bool back)
{
    return PaintPart(kUpperArm[0], kUpperArm[1], ppu,
                     [back](Painter& p) {
                         // The round lower end is centred near the elbow. With the picture centred
                         // at height 375 it lies at 329, the forearm's upper end at 324 and the
                         // joint at 325, both with radius 20, so no gap opens when the arm bends.
                         // Thigh and shin meet at the knee in the same way.
                         p.Fill(Capsule({0, 46}, {0, -46}, 25, 20), Cloth(Back(kShirt, back)));
                     });
}

Canvas Forearm(double ppu, bool back)
{
    return PaintPart(kForearm[0], kForearm[1], ppu,
                     [back](Painter& p)
                     {
                         p.Fill(Capsule({0, 44}, {0, -30}, 20, 17), Cloth(Back(kShirt, back)));
                         p.Fill(Capsule({0, -14}, {0, -40}, 19, 17), Cloth(Back(kLeather, back)));
                     });
}

Canvas Hand(double ppu, bool back)
{
    return PaintPart(kHand[0], kHand[1], ppu,
                     [back](Painter& p)
                     {
                         p.Fill(Union(Ellipse({0, -2}, 16, 20), Capsule({10, 6}, {16, -6}, 6, 5)),
                                Cloth(Back(kLeather, back)));
                     });
}

Canvas Thigh(double ppu, bool back)
{
    return PaintPart(kThigh[0], kThigh[1], ppu,
                     [back](Painter& p) {
                         p.Fill(Capsule({0, 64}, {0, -66}, 30, 22), Cloth(Back(kTrousers, back)));
                     });
}

Canvas Shin(double ppu, bool back)
{
    return PaintPart(kShin[0], kShin[1], ppu,
                     [back](Painter& p)
                     {
                         p.Fill(Capsule({0, 58}, {0, 10}, 22, 21), Cloth(Back(kTrousers, back)));
                         // The boot shaft starts at y 20 and overlaps the trouser leg, which ends
                         // at 10; the leather band then hides the upper edge.
                         p.Fill(Capsule({0, 20}, {1, -58}, 23, 20), Cloth(Back(kBootColour, back)));
                         p.Fill(Box({0, 24}, 25, 6, 3), Cloth(Back(kLeather, back)));
                     });
}

Canvas Boot(double ppu, bool back)
{
    return PaintPart(
        kBoot[0], kBoot[1], ppu,
        [back](Painter& p)
        {
            const Colour c = Back(kBootColour, back);
            p.Fill(Union(Capsule({-26, 6}, {28, -6}, 19, 13), Box({4, -12}, 42, 9, 5)), Cloth(c));
            p.Fill(Box({4, -19}, 44, 4, 3), Cloth(Shade(c, 0.6)));
        });
}

// Metalwork and glass have the same shape lit and unlit, so the two pictures can replace each
// other in one slot. The gradient runs from y 28 to -32, exactly the top and bottom of the glass.
Canvas Lamp(double ppu, bool lit)
{
    return PaintPart(kLamp[0], kLamp[1], ppu,
                     [lit](Painter& p)
                     {
                         p.Flat(Outline(Circle({0, 40}, 8), 3.5), Shade(kBrass, 0.8));
                         p.Fill(Polygon({{-20, 30}, {20, 30}, {12, 40}, {-12, 40}}), Metal(kBrass));
                         const Sdf glass = Box({0, -2}, 20, 30, 6);
                         if (lit)
                         {
                             p.Gradient(glass, Hex("fff6c8"), Hex("ffc94a"), 28, -32);
                             p.Flat(Ellipse({0, -6}, 6, 12), Hex("ffffff"));
                         }
                         else
                             p.Gradient(glass, Hex("556070"), Hex("2c323c"), 28, -32);
                         for (const double x : {-20.0, 0.0, 20.0})
                             p.Flat(Box({x, -2}, 2.2, 30, 1), Shade(kBrass, 0.75));
                         p.Fill(Box({0, -36}, 24, 6, 2), Metal(kBrass));
                         // Comes last so that the light also falls over the bars and the base.
                         if (lit)
                             p.Glow({0, -4}, 34, WithAlpha(Hex("fff0a0"), 0.5));
                     });
}

Canvas LightGlow(double ppu)
{
    return PaintPart(kGlow[0], kGlow[1], ppu,
                     [](Painter& p)
                     {
                         // A wide, weak glow with a smaller, paler one on top makes the centre
                         // brighter than the edge.
                         p.Glow({0, 0}, 245, WithAlpha(Hex("ffe08a"), 0.42), 1.8);
                         p.Glow({0, 0}, 90, WithAlpha(Hex("fff4c8"), 0.4), 2.0);
                     });
}

Canvas Stars(double ppu)
{
    return PaintPart(kStars[0], kStars[1], ppu,
                     [](Painter& p)
                     {
                         for (int i = 0; i < 5; ++i)
                         {
                             // Five stars 72 degrees apart on a flat ellipse, 62 by 20, which
                             // reads as a ring seen from the side. The first is at (62, 0).
                             const double a = 2.0 * kPi * i / 5.0;
                             const Vec2 c{62.0 * std::cos(a), 20.0 * std::sin(a)};
                             std::vector<Vec2> star;
                             for (int k = 0; k < 10; ++k)
                             {
                                 // Ten corners 36 degrees apart, alternating between radius 12 and
                                 // 5, give five points. Starting at 90 degrees puts the first tip
                                 // straight up.
                                 const double r = k % 2 == 0 ? 12.0 : 5.0;
                                 const double b = kPi / 2.0 + kPi * k / 5.0;
                                 star.push_back(c + Vec2{r * std::cos(b), r * std::sin(b)});
                             }
                             Style style = Metal(Hex("ffd84a"));
                             style.outlinePixels = 1.0;
                             p.Fill(Polygon(star), style);
                         }
                     });
}
} // namespace enemy_parts
