// Curves, the blend modes of each timeline kind, stepped attachment and
// draw-order keys, event firing and animation-level wrapping.
#include "spine/Animation.h"
#include "spine/BoneTimeline.h"
#include "spine/DrawOrderTimeline.h"
#include "spine/EventTimeline.h"
#include "spine/Log.h"
#include "spine/MeshAttachment.h"
#include "spine/RegionAttachment.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonData.h"
#include "spine/SlotTimelines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace
{

using spine::BoneTimeline;
using spine::BoneTimelineKind;
using spine::Curve;
using spine::MixBlend;
using spine::MixDirection;

constexpr MixDirection kIn = MixDirection::In;

// The handles are absolute times and values, not shares of the span: a curve between keys at 1 and
// 3 takes handle times such as 1.67 and 2.33.
Curve Bezier(float cx1, float cy1, float cx2, float cy2)
{
    return {Curve::Kind::Bezier, cx1, cy1, cx2, cy2};
}

// Root bone (setup rotation 10, x 1, scaleX 2) and three slots s0..s2 on it;
// s0 shows "a" in the setup pose, and the default skin has "a" and "b".
struct Rig
{
    Rig()
    {
        data.name = "rig";
        data.bones.push_back(std::make_unique<spine::BoneData>(0, "root", nullptr));
        // Refers to the BoneData on the heap, not to the vector's element, so it stays valid for
        // the slots built from it below.
        spine::BoneData& root = *data.bones.back();
        root.rotation = 10.0f;
        root.x = 1.0f;
        root.scaleX = 2.0f;
        for (int i = 0; i < 3; ++i)
        {
            data.slots.push_back(
                std::make_unique<spine::SlotData>(i, "s" + std::to_string(i), root));
        }
        // Only a name; the attachment itself is added to the default skin further down.
        data.slots[0]->attachmentName = "a";
        data.slots[0]->color.Set(1.0f, 1.0f, 1.0f, 1.0f);
        data.skins.push_back(std::make_unique<spine::Skin>("default"));
        data.defaultSkin = data.skins.back().get();
        data.defaultSkin->SetAttachment(0, "a", std::make_unique<spine::RegionAttachment>("a"));
        data.defaultSkin->SetAttachment(0, "b", std::make_unique<spine::RegionAttachment>("b"));
        // Built last, once bones, slots and skin are in place: a new skeleton already shows "a" on
        // s0, which takes all three.
        skeleton = std::make_unique<spine::Skeleton>(data);
    }

    spine::Bone& Root() { return *skeleton->GetRootBone(); }
    spine::Slot& SlotAt(int i) { return *skeleton->GetSlots()[static_cast<std::size_t>(i)]; }
    // Gives the skin's own object, so tests can compare it by address with what a slot shows.
    spine::Attachment* Attachment(const std::string& name)
    {
        return data.defaultSkin->GetAttachment(0, name);
    }

    // Declared before the skeleton built from it, so it is destroyed after it.
    spine::SkeletonData data;
    std::unique_ptr<spine::Skeleton> skeleton;
};

// Keys (1, 0) (3, 10) (4, 10) (5, 20): a Bezier, a Bezier between equal
// values, then a stepped transition. Handles at a third and two thirds of
// the time span keep x(s) linear, so the values are easy to get by hand.
BoneTimeline CurvedTimeline()
{
    BoneTimeline timeline(BoneTimelineKind::TranslateX, 0, 4);
    const float keys[4][2] = {{1, 0}, {3, 10}, {4, 10}, {5, 20}};
    for (int i = 0; i < 4; ++i)
    {
        // TranslateX has one value per key, so a pointer to the second column is enough.
        timeline.SetFrame(i, keys[i][0], &keys[i][1]);
    }
    // Arguments are the key the curve starts from, the index of the value, and the curve. Handle
    // values equal to the keys' own give an ease in and out: 3(1 - s)s^2 * 10 + 10 s^3 = 30 s^2 -
    // 20 s^3.
    timeline.SetCurve(0, 0, Bezier(1.0f + 2.0f / 3.0f, 0.0f, 1.0f + 4.0f / 3.0f, 10.0f));
    // Handles above both keys make the value rise and return, so equal keys must not be taken for
    // a constant stretch.
    timeline.SetCurve(1, 0, Bezier(3.0f + 1.0f / 3.0f, 16.0f, 3.0f + 2.0f / 3.0f, 16.0f));
    // Holds 10 from time 4 until the key at 5 is reached.
    timeline.SetCurve(2, 0, {Curve::Kind::Stepped});
    return timeline;
}

TEST(CurveTimeline, ValuesAlongBezierAndSteppedCurves)
{
    const BoneTimeline timeline = CurvedTimeline();
    struct Case
    {
        float time;
        float value;
    };
    // First curve: y(s) = 30 s^2 - 20 s^3, drawn as ten straight pieces.
    const Case cases[] = {
        {0.0f, 0.0f},    // before the first key
        {1.0f, 0.0f},    // on it
        {1.4f, 1.04f},   // s = 0.2 exactly on the curve
        {1.5f, 1.6f},    // halfway between y(0.2) = 1.04 and y(0.3) = 2.16
        {2.0f, 5.0f},    // s = 1/2: (0 + 0 + 30 + 10) / 8
        {3.0f, 10.0f},   // on a key
        {3.5f, 14.5f},   // equal keys, handles at 16: (10 + 48 + 48 + 10) / 8
        {4.0f, 10.0f},   // stepped from here
        {4.999f, 10.0f}, //
        {5.0f, 20.0f},   // last key
        {100.0f, 20.0f}, // after it
    };
    // The tolerance is tight enough to tell the straight pieces from the exact curve. At time 1.5,
    // s is 0.25 and the curve itself gives 1.5625, while the piece from s = 0.2 to 0.3 gives 1.6.
    for (const Case& c : cases)
    {
        EXPECT_NEAR(timeline.GetCurveValue(0, c.time), c.value, 1e-4f) << "time " << c.time;
    }
    EXPECT_EQ(timeline.GetCurveValue(1, 2.0f), 0.0f); // no such value
}

TEST(CurveTimeline, BezierFollowsTenPiecesOfACurvedXAxis)
{
    BoneTimeline timeline(BoneTimelineKind::TranslateX, 0, 2);
    const float zero = 0.0f;
    const float one = 1.0f;
    timeline.SetFrame(0, 0.0f, &zero);
    timeline.SetFrame(1, 1.0f, &one);
    // Handle times 0.6 and 0.9 bend x(s), so time is no longer proportional to s, and pieces of
    // equal length in s cover unequal stretches of time.
    timeline.SetCurve(0, 0, Bezier(0.6f, 0.0f, 0.9f, 1.0f));
    // The exact curve from (0, 0) to (1, 1) at parameter s, in double so that the reference adds
    // little rounding of its own. The y term of the first handle is missing because its value is
    // 0. At s = 1/2 it gives time 0.6875 and value 0.5.
    const auto point = [](double s)
    {
        const double r = 1.0 - s;
        return std::pair{3 * r * r * s * 0.6 + 3 * r * s * s * 0.9 + s * s * s,
                         3 * r * s * s * 1.0 + s * s * s};
    };
    // Takes the first and last pieces and two inner ones, so errors at the ends of the table would
    // show as well.
    for (const int piece : {0, 2, 5, 9})
    {
        // The piece's ends lie on the curve; between them the value is linear.
        const auto [x0, y0] = point(piece / 10.0);
        const auto [x1, y1] = point((piece + 1) / 10.0);
        EXPECT_NEAR(timeline.GetCurveValue(0, static_cast<float>(x1)), y1, 1e-5) << piece;
        // On a straight piece, the same weights apply to time and value: three quarters of the way
        // in time is three quarters of the way in value.
        EXPECT_NEAR(timeline.GetCurveValue(0, static_cast<float>(0.25 * x0 + 0.75 * x1)),
                    0.25 * y0 + 0.75 * y1, 1e-5)
            << piece;
    }
}

// No curve is set here, so the keys use the default, which is linear.
TEST(CurveTimeline, LinearAndDegenerateKeys)
{
    BoneTimeline timeline(BoneTimelineKind::Translate, 0, 3);
    const float first[2] = {0.0f, 8.0f};
    const float second[2] = {4.0f, 0.0f};
    const float third[2] = {9.0f, 9.0f};
    timeline.SetFrame(0, 0.0f, first);
    timeline.SetFrame(1, 2.0f, second);
    timeline.SetFrame(2, 2.0f, third); // two keys at the same time
    // A quarter of the way from time 0 to 2: 0 towards 4 gives 1, and 8 towards 0 gives 6 for the
    // second value.
    EXPECT_FLOAT_EQ(timeline.GetCurveValue(0, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(timeline.GetCurveValue(1, 0.5f), 6.0f);
    // Time 2 matches both keys and the later one wins, so the span of zero length is never divided
    // by.
    EXPECT_FLOAT_EQ(timeline.GetCurveValue(0, 2.0f), 9.0f);

    // With no keys at all the value is 0. The SetFrame below has no expectation; the test only
    // needs it to return without touching memory outside the timeline.
    BoneTimeline empty(BoneTimelineKind::Rotate, 0, 0);
    EXPECT_EQ(empty.GetCurveValue(0, 1.0f), 0.0f);
    empty.SetFrame(3, 1.0f, first); // out of range: ignored
}

TEST(BoneTimeline, RotateBlendModes)
{
    // Setup rotation 10, current 50; one key at time 1 with value 30, so the
    // target is 40.
    struct Case
    {
        float time;
        MixBlend blend;
        float alpha;
        float expected;
    };
    // Setup starts from 10: 10 + 30 * 0.5 = 25. First and Replace start from the current 50 and go
    // towards 40: 45 at half weight. Add puts the weighted key on top: 50 + 15 = 65. Before the
    // first key, Setup returns to 10 whatever the weight, First goes towards 10 by the weight (50
    // - 20 = 30), and Replace and Add change nothing.
    const Case cases[] = {
        {2.0f, MixBlend::Setup, 1.0f, 40.0f},   {2.0f, MixBlend::Setup, 0.5f, 25.0f},
        {2.0f, MixBlend::First, 0.5f, 45.0f},   {2.0f, MixBlend::Replace, 0.5f, 45.0f},
        {2.0f, MixBlend::Replace, 1.0f, 40.0f}, {2.0f, MixBlend::Add, 0.5f, 65.0f},
        {0.5f, MixBlend::Setup, 0.5f, 10.0f},   {0.5f, MixBlend::First, 0.5f, 30.0f},
        {0.5f, MixBlend::Replace, 0.5f, 50.0f}, {0.5f, MixBlend::Add, 0.5f, 50.0f},
    };
    BoneTimeline timeline(BoneTimelineKind::Rotate, 0, 1);
    const float key = 30.0f;
    timeline.SetFrame(0, 1.0f, &key);
    for (const Case& c : cases)
    {
        // A new rig for each case, because Apply changes the bone and the next case must start
        // from 50 again.
        Rig rig;
        rig.Root().rotation = 50.0f;
        timeline.Apply(*rig.skeleton, 0.0f, c.time, nullptr, c.alpha, c.blend, kIn);
        EXPECT_FLOAT_EQ(rig.Root().rotation, c.expected)
            << "time " << c.time << " blend " << static_cast<int>(c.blend) << " alpha " << c.alpha;
    }
}

TEST(BoneTimeline, RotationKeysInterpolateAsGivenButMixTheShortWay)
{
    Rig rig;
    // Changed after the skeleton was built and still in effect: the Setup blend reads the setup
    // value from the data when it is applied. With the rig's 10 the result below would be 10.
    rig.data.bones[0]->rotation = 0.0f;
    BoneTimeline timeline(BoneTimelineKind::Rotate, 0, 2);
    const float from = 170.0f;
    const float to = -170.0f;
    timeline.SetFrame(0, 0.0f, &from);
    timeline.SetFrame(1, 1.0f, &to);
    // The keys pass through 0, not through 180.
    timeline.Apply(*rig.skeleton, 0.0f, 0.5f, nullptr, 1.0f, MixBlend::Setup, kIn);
    EXPECT_NEAR(rig.Root().rotation, 0.0f, 1e-4f);

    // Mixing from -170 towards 170 goes 20 degrees backwards, not 340 on.
    rig.Root().rotation = -170.0f;
    timeline.Apply(*rig.skeleton, 0.0f, 0.0f, nullptr, 0.5f, MixBlend::Replace, kIn);
    // The difference 170 - (-170) = 340 is wrapped to -20, and half of it is added: -170 - 10 =
    // -180. Without the wrap the result would be 0. The sum itself is not brought back into a
    // range, so -180 is expected and not 180.
    EXPECT_NEAR(rig.Root().rotation, -180.0f, 1e-4f);
}

// Scale keys are factors of the setup value; translate and shear keys are offsets from it. The
// applies build on each other, so their order matters for the expected numbers.
TEST(BoneTimeline, TranslateAddsAndScaleMultipliesTheSetup)
{
    Rig rig;
    BoneTimeline translate(BoneTimelineKind::Translate, 0, 1);
    const float offset[2] = {3.0f, -1.0f};
    translate.SetFrame(0, 0.0f, offset);
    BoneTimeline scale(BoneTimelineKind::ScaleX, 0, 1);
    const float factor = 1.5f;
    scale.SetFrame(0, 0.0f, &factor);
    BoneTimeline shear(BoneTimelineKind::ShearY, 0, 1);
    const float angle = 20.0f;
    shear.SetFrame(0, 0.0f, &angle);

    translate.Apply(*rig.skeleton, 0.0f, 1.0f, nullptr, 1.0f, MixBlend::Setup, kIn);
    scale.Apply(*rig.skeleton, 0.0f, 1.0f, nullptr, 1.0f, MixBlend::Setup, kIn);
    shear.Apply(*rig.skeleton, 0.0f, 1.0f, nullptr, 1.0f, MixBlend::Setup, kIn);
    // Setup x 1 + 3 = 4, y 0 - 1 = -1, scaleX 2 * 1.5 = 3, and shear 0 + 20.
    EXPECT_FLOAT_EQ(rig.Root().x, 4.0f);
    EXPECT_FLOAT_EQ(rig.Root().y, -1.0f);
    EXPECT_FLOAT_EQ(rig.Root().scaleX, 3.0f);
    EXPECT_FLOAT_EQ(rig.Root().shearY, 20.0f);

    // Add puts the keyed change (setup * key - setup) on the current value.
    scale.Apply(*rig.skeleton, 0.0f, 1.0f, nullptr, 0.5f, MixBlend::Add, kIn);
    // The keyed change is 2 * 1.5 - 2 = 1; half of it goes on the current 3.
    EXPECT_FLOAT_EQ(rig.Root().scaleX, 3.5f);
    translate.Apply(*rig.skeleton, 0.0f, 1.0f, nullptr, 0.5f, MixBlend::Add, kIn);
    // Half of the key's 3 goes on the current 4; the setup value takes no part.
    EXPECT_FLOAT_EQ(rig.Root().x, 5.5f);

    // Inactive bones and bad indexes are left alone.
    rig.Root().SetActive(false);
    // A Setup blend at full weight would bring x back to 4, so 5.5 shows that the bone was
    // skipped.
    translate.Apply(*rig.skeleton, 0.0f, 1.0f, nullptr, 1.0f, MixBlend::Setup, kIn);
    EXPECT_FLOAT_EQ(rig.Root().x, 5.5f);
    // The rig has a single bone, so index 7 names none. Nothing is expected afterwards except that
    // Apply returns.
    BoneTimeline stray(BoneTimelineKind::Rotate, 7, 1);
    stray.Apply(*rig.skeleton, 0.0f, 1.0f, nullptr, 1.0f, MixBlend::Setup, kIn);
}

TEST(SlotColorTimeline, ChannelsInterpolateAndBlend)
{
    Rig rig;
    spine::SlotColorTimeline rgba(spine::SlotColorKind::Rgba, 0, 2);
    const float red[4] = {1, 0, 0, 1};
    const float blue[4] = {0, 0, 1, 0};
    rgba.SetFrame(0, 0.0f, red);
    rgba.SetFrame(1, 1.0f, blue);
    rgba.Apply(*rig.skeleton, 0.0f, 0.5f, nullptr, 1.0f, MixBlend::Replace, kIn);
    // A reference to the slot's own colour, so the expectations after the second Apply see the new
    // values too.
    const spine::Color& color = rig.SlotAt(0).GetColor();
    EXPECT_FLOAT_EQ(color.r, 0.5f);
    EXPECT_FLOAT_EQ(color.g, 0.0f);
    EXPECT_FLOAT_EQ(color.b, 0.5f);
    EXPECT_FLOAT_EQ(color.a, 0.5f);

    // Setup blend at half weight: halfway from the setup white to the key.
    spine::SlotColorTimeline alpha(spine::SlotColorKind::Alpha, 0, 1);
    const float clear = 0.0f;
    alpha.SetFrame(0, 0.0f, &clear);
    alpha.Apply(*rig.skeleton, 0.0f, 1.0f, nullptr, 0.5f, MixBlend::Setup, kIn);
    // The alpha was already 0.5. Starting from there, half weight would give 0.25; 0.5 comes from
    // the setup alpha of 1.
    EXPECT_FLOAT_EQ(color.a, 0.5f);
    EXPECT_FLOAT_EQ(color.r, 0.5f); // untouched by an alpha timeline

    // One timeline reports two properties, colour and alpha, each for slot 0. The comparison also
    // fixes their order.
    const std::vector<spine::PropertyId> ids = rgba.GetPropertyIds();
    EXPECT_EQ(ids,
              (std::vector<spine::PropertyId>{spine::MakePropertyId(spine::Property::Rgb, 0),
                                              spine::MakePropertyId(spine::Property::Alpha, 0)}));
}

TEST(AttachmentTimeline, SteppedKeysAndSetupBeforeTheFirstKey)
{
    Rig rig;
    spine::AttachmentTimeline timeline(0, 2);
    timeline.SetFrame(0, 1.0f, std::string("b"));
    // A key without a name clears the slot.
    timeline.SetFrame(1, 2.0f, std::nullopt);
    spine::Slot& slot = rig.SlotAt(0);
    spine::Attachment* a = rig.Attachment("a");
    spine::Attachment* b = rig.Attachment("b");
    // The cases below count on "a" being the setup attachment, so there is no point in going on
    // without it.
    ASSERT_EQ(slot.GetAttachment(), a);

    struct Case
    {
        float time;
        MixBlend blend;
        MixDirection direction;
        spine::Attachment* expected;
    };
    // Before the first key, Setup and First put the setup attachment back, while Replace and Add
    // leave the slot as it was. From time 2 on the second key empties it. Mixing out with Setup
    // gives the setup attachment even where a key is in force.
    const Case cases[] = {
        {0.5f, MixBlend::Setup, kIn, a},
        {0.5f, MixBlend::First, kIn, a},
        {0.5f, MixBlend::Replace, kIn, b},
        {0.5f, MixBlend::Add, kIn, b},
        {1.5f, MixBlend::Replace, kIn, b},
        {2.5f, MixBlend::Replace, kIn, nullptr},
        {1.5f, MixBlend::Setup, MixDirection::Out, a},
        {1.5f, MixBlend::Replace, MixDirection::Out, b},
    };
    for (const Case& c : cases)
    {
        // Starts from "b", which is not the setup attachment, so that "put back to setup" and
        // "left alone" give different results before the first key.
        slot.SetAttachment(b);
        timeline.Apply(*rig.skeleton, 0.0f, c.time, nullptr, 1.0f, c.blend, c.direction);
        EXPECT_EQ(slot.GetAttachment(), c.expected)
            << "time " << c.time << " blend " << static_cast<int>(c.blend);
    }
}

TEST(DrawOrderTimeline, KeyedOrdersAndSetupOrder)
{
    spine::ResetReports();
    Rig rig;
    spine::DrawOrderTimeline timeline(3);
    // s0 moved up by two places: offset +2.
    timeline.SetFrame(0, 1.0f, std::vector<int>{1, 2, 0});
    // A key without an order stands for the setup order.
    timeline.SetFrame(1, 2.0f, std::nullopt);
    // Names s0 twice and s2 not at all, so it is no permutation; applying it must give the setup
    // order and not a list with a slot doubled.
    timeline.SetFrame(2, 3.0f, std::vector<int>{0, 0, 1}); // broken key
    // Reads the current draw order from the skeleton at each call and puts a space after every
    // name, the last one included.
    const auto order = [&]
    {
        std::string names;
        for (const spine::Slot* slot : rig.skeleton->GetDrawOrder())
        {
            names += slot->GetData().GetName() + " ";
        }
        return names;
    };
    // Swaps the first and last slots in the skeleton's own list, making an order that no key
    // contains when it starts from the setup order.
    const auto scramble = [&]
    { std::swap(rig.skeleton->GetDrawOrder()[0], rig.skeleton->GetDrawOrder()[2]); };

    // Each number in a key is the setup index of the slot drawn at that place: {1, 2, 0} draws s1
    // first and s0 last, on top.
    timeline.Apply(*rig.skeleton, 0.0f, 1.5f, nullptr, 1.0f, MixBlend::Replace, kIn);
    EXPECT_EQ(order(), "s1 s2 s0 ");
    timeline.Apply(*rig.skeleton, 0.0f, 2.5f, nullptr, 1.0f, MixBlend::Replace, kIn);
    EXPECT_EQ(order(), "s0 s1 s2 ");

    // Without this the order would already be the setup order, and Replace leaving it alone could
    // not be told from First restoring it.
    scramble();
    timeline.Apply(*rig.skeleton, 0.0f, 0.5f, nullptr, 1.0f, MixBlend::Replace, kIn);
    EXPECT_EQ(order(), "s2 s1 s0 ");
    timeline.Apply(*rig.skeleton, 0.0f, 0.5f, nullptr, 1.0f, MixBlend::First, kIn);
    EXPECT_EQ(order(), "s0 s1 s2 ");

    // Puts the keyed order in place first, so that the Out apply at the same time has something to
    // undo.
    timeline.Apply(*rig.skeleton, 0.0f, 1.5f, nullptr, 1.0f, MixBlend::Setup, kIn);
    timeline.Apply(*rig.skeleton, 0.0f, 1.5f, nullptr, 1.0f, MixBlend::Setup, MixDirection::Out);
    EXPECT_EQ(order(), "s0 s1 s2 ");

    // Scrambled again so that the broken key is seen to restore the setup order, not merely to
    // leave it.
    scramble();
    timeline.Apply(*rig.skeleton, 0.0f, 3.5f, nullptr, 1.0f, MixBlend::Replace, kIn);
    EXPECT_EQ(order(), "s0 s1 s2 ");
}

struct EventRig
{
    EventRig() : data("step")
    {
        auto timeline = std::make_unique<spine::EventTimeline>(3);
        // Keys at the very start, in the middle and exactly at the duration of 1, the places where
        // the limits of the time window matter.
        const float times[3] = {0.0f, 0.5f, 1.0f};
        for (int i = 0; i < 3; ++i)
        {
            auto event = std::make_unique<spine::Event>(times[i], data);
            // The key's index serves as its tag, so Fired can report which keys fired and in what
            // order.
            event->intValue = i;
            timeline->SetFrame(i, std::move(event));
        }
        std::vector<std::unique_ptr<spine::Timeline>> timelines;
        timelines.push_back(std::move(timeline));
        animation = std::make_unique<spine::Animation>("walk", std::move(timelines), 1.0f);
    }

    // Applies the animation once and returns the tags of the fired events in the order they were
    // collected. Each call starts with an empty vector, so nothing carries over between calls.
    std::vector<int> Fired(float lastTime, float time, bool loop)
    {
        std::vector<spine::Event*> events;
        animation->Apply(*rig.skeleton, lastTime, time, loop, &events, 1.0f, MixBlend::Replace,
                         kIn);
        std::vector<int> keys;
        for (const spine::Event* event : events)
        {
            keys.push_back(event->intValue);
        }
        return keys;
    }

    Rig rig;
    // The events inside the animation are built from this, so it is declared first and destroyed
    // after them.
    spine::EventData data;
    std::unique_ptr<spine::Animation> animation;
};

TEST(EventTimeline, FiresKeysAfterLastTimeUpToTime)
{
    EventRig events;
    using Keys = std::vector<int>;
    // The window leaves out lastTime and includes time. A key at 0 therefore needs a lastTime
    // below 0 to fire, and applying 0 to 0 again fires nothing.
    EXPECT_EQ(events.Fired(-1.0f, 0.0f, false), Keys({0})); // the first apply
    EXPECT_EQ(events.Fired(0.0f, 0.0f, false), Keys());
    EXPECT_EQ(events.Fired(0.0f, 0.5f, false), Keys({1}));
    EXPECT_EQ(events.Fired(0.5f, 0.7f, false), Keys());
    // Beyond the end without looping, the last key fires once and the earlier ones do not come
    // again.
    EXPECT_EQ(events.Fired(0.7f, 5.0f, false), Keys({2}));
    // Scrubbed backwards without looping: nothing lies between.
    EXPECT_EQ(events.Fired(0.8f, 0.2f, false), Keys());
    // Looped: the rest of the pass, then from the start.
    EXPECT_EQ(events.Fired(0.9f, 1.2f, true), Keys({2, 0}));
    // Both times wrap by the duration of 1: 1.9 becomes 0.9 and 2.6 becomes 0.6. As time is now
    // below lastTime, key 2 after 0.9 fires first, then keys 0 and 1 up to 0.6.
    EXPECT_EQ(events.Fired(1.9f, 2.6f, true), Keys({2, 0, 1}));
    // No wrap lies between 0.2 and 0.6, so looping changes nothing.
    EXPECT_EQ(events.Fired(0.2f, 0.6f, true), Keys({1}));

    // No vector to collect into: nothing happens.
    events.animation->Apply(*events.rig.skeleton, -1.0f, 1.0f, false, nullptr, 1.0f,
                            MixBlend::Replace, kIn);
}

// A two-vertex mesh on slot s1; keys at 0 and 1.
struct DeformRig
{
    // The timeline member is built before this body runs, while the mesh has no vertices yet; they
    // are filled in before the keys are set.
    explicit DeformRig(bool weighted)
    {
        if (weighted)
        {
            // For each vertex, the number of bones and then their indexes: one bone, index 0. The
            // vertices are then x, y and weight in threes, not plain pairs.
            mesh.bones = {1, 0, 1, 0};
            mesh.vertices = {0, 0, 1, 10, 0, 1};
        }
        else
        {
            mesh.vertices = {0, 0, 10, 0};
        }
        // Counts floats, not vertices: x and y for each of two.
        mesh.worldVerticesLength = 4;
        rig.SlotAt(1).SetAttachment(&mesh);
        timeline.SetDeformFrame(0, 0.0f, {0, 0, 0, 0});
        // Keys hold offsets from the mesh's vertices, not positions.
        timeline.SetDeformFrame(1, 1.0f, {2, 0, 4, 0});
    }

    std::vector<float>& Deform() { return rig.SlotAt(1).GetDeform(); }

    // Pointwise also compares the lengths, so a deform with too few or too many values fails.
    static void ExpectDeform(const std::vector<float>& actual, const std::vector<float>& expected)
    {
        EXPECT_THAT(actual, testing::Pointwise(testing::FloatNear(1e-5f), expected));
    }

    Rig rig;
    spine::MeshAttachment mesh{"mesh"};
    spine::DeformTimeline timeline{1, mesh, 2};
};

TEST(DeformTimeline, UnweightedDeformIsSetupPlusOffsets)
{
    DeformRig deform(false);
    deform.timeline.Apply(*deform.rig.skeleton, 0, 0.5f, nullptr, 1.0f, MixBlend::Setup, kIn);
    // Half of (2, 0, 4, 0) on the vertices (0, 0, 10, 0).
    DeformRig::ExpectDeform(deform.Deform(), {1, 0, 12, 0});

    // The key's curve is the share of the way: y = s^3 here, 1/8 at s = 1/2.
    deform.timeline.SetCurve(0, 0, Bezier(1.0f / 3.0f, 0.0f, 2.0f / 3.0f, 0.0f));
    deform.timeline.Apply(*deform.rig.skeleton, 0, 0.5f, nullptr, 1.0f, MixBlend::Setup, kIn);
    // An eighth of the offsets is (0.25, 0, 0.5, 0), again on the mesh's vertices.
    DeformRig::ExpectDeform(deform.Deform(), {0.25f, 0, 10.5f, 0});

    // Replace at half weight from there towards the last key (2, 0, 14, 0).
    deform.timeline.Apply(*deform.rig.skeleton, 0, 1.0f, nullptr, 0.5f, MixBlend::Replace, kIn);
    // Halfway from 0.25 to 2 is 1.125, and from 10.5 to 14 is 12.25.
    DeformRig::ExpectDeform(deform.Deform(), {1.125f, 0, 12.25f, 0});

    // Before the first key, Setup empties the vector instead of writing the vertices into it; an
    // empty deform means the mesh's own shape.
    deform.timeline.Apply(*deform.rig.skeleton, 0, -1.0f, nullptr, 1.0f, MixBlend::Setup, kIn);
    EXPECT_TRUE(deform.Deform().empty());
}

TEST(DeformTimeline, WeightedDeformIsTheOffsetsAndOtherMeshesAreLeftAlone)
{
    DeformRig deform(true);
    deform.timeline.Apply(*deform.rig.skeleton, 0, 0.5f, nullptr, 1.0f, MixBlend::Setup, kIn);
    // The offsets alone, halfway to the last key; the vertex at 10 does not enter.
    DeformRig::ExpectDeform(deform.Deform(), {1, 0, 2, 0});
    deform.timeline.Apply(*deform.rig.skeleton, 0, 1.0f, nullptr, 0.5f, MixBlend::Add, kIn);
    // Half of the last key's (2, 0, 4, 0) added to the (1, 0, 2, 0) already there.
    DeformRig::ExpectDeform(deform.Deform(), {2, 0, 4, 0});

    spine::MeshAttachment other("other");
    other.vertices = {0, 0, 10, 0};
    // The timeline was built for the other mesh. The vector held (2, 0, 4, 0) until now, so its
    // being empty shows both that the old offsets are gone and that no new ones were written.
    deform.rig.SlotAt(1).SetAttachment(&other);
    deform.timeline.Apply(*deform.rig.skeleton, 0, 0.5f, nullptr, 1.0f, MixBlend::Setup, kIn);
    EXPECT_TRUE(deform.Deform().empty());
}

TEST(Animation, PropertyIdsAndLoopWrap)
{
    Rig rig;
    spine::MeshAttachment first("first");
    spine::MeshAttachment second("second");
    std::vector<std::unique_ptr<spine::Timeline>> timelines;
    auto translate = std::make_unique<BoneTimeline>(BoneTimelineKind::Translate, 0, 2);
    const float start[2] = {0.0f, 0.0f};
    const float end[2] = {20.0f, 0.0f};
    translate->SetFrame(0, 0.0f, start);
    translate->SetFrame(1, 2.0f, end);
    timelines.push_back(std::move(translate));
    // Two deform timelines on the same slot that differ only in their mesh.
    timelines.push_back(std::make_unique<spine::DeformTimeline>(0, first, 1));
    timelines.push_back(std::make_unique<spine::DeformTimeline>(0, second, 1));
    timelines.push_back(std::make_unique<spine::DrawOrderTimeline>(1));
    const spine::Animation animation("run", std::move(timelines), 2.0f);

    using spine::MakePropertyId;
    using spine::Property;
    // One Translate timeline answers for both x and y.
    EXPECT_TRUE(animation.HasTimeline(MakePropertyId(Property::X, 0)));
    EXPECT_TRUE(animation.HasTimeline(MakePropertyId(Property::Y, 0)));
    EXPECT_TRUE(animation.HasTimeline(MakePropertyId(Property::DrawOrder, 0)));
    EXPECT_FALSE(animation.HasTimeline(MakePropertyId(Property::Rotate, 0)));
    // The bone's index is part of the id, so the same property of another bone is not found.
    EXPECT_FALSE(animation.HasTimeline(MakePropertyId(Property::X, 1)));
    // Timelines keep the order in which they were added; 1 and 2 are the two deforms.
    const spine::PropertyId firstDeform = animation.GetTimelines()[1]->GetPropertyIds().at(0);
    const spine::PropertyId secondDeform = animation.GetTimelines()[2]->GetPropertyIds().at(0);
    EXPECT_NE(firstDeform, secondDeform);
    EXPECT_TRUE(animation.HasTimeline(firstDeform));
    // The property kind sits in the upper 32 bits of the id.
    EXPECT_EQ(firstDeform >> 32, static_cast<spine::PropertyId>(Property::Deform));

    // Setup x is 1.
    animation.Apply(*rig.skeleton, 0.0f, 2.5f, true, nullptr, 1.0f, MixBlend::Setup, kIn);
    // Looping wraps 2.5 by the duration of 2 to 0.5, a quarter of the way to 20: 1 + 5 = 6.
    EXPECT_FLOAT_EQ(rig.Root().x, 6.0f);
    animation.Apply(*rig.skeleton, 0.0f, 2.5f, false, nullptr, 1.0f, MixBlend::Setup, kIn);
    // Without looping, 2.5 lies after the last key, which holds: 1 + 20 = 21.
    EXPECT_FLOAT_EQ(rig.Root().x, 21.0f);
}

} // namespace
