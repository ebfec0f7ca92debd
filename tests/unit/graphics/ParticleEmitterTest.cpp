// The particle emitter without a GL context: what a particle draws from the
// generator and in which order, how many are emitted, the shapes, lifetimes,
// the files, and the renderer's emitter lists.
#include "graphics/ParticleEmitter.h"

#include "core/Random.h"
#include "core/Space.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "factory/Factory.h"
#include "graphics/GraphicsManager.h"
#include "support/ScopedFrameTime.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using nlohmann::json;

namespace
{
// The generator's values from seed 1, in order.
constexpr int kSequence[] = {41,    18467, 6334,  26500, 19169, 15724, 11478, 29358,
                             26962, 24464, 5705,  28145, 23281, 16827, 9961,  491,
                             2995,  11942, 4827,  5436,  32391, 14604, 3902,  153,
                             292,   12382, 17421, 18716, 19718, 19895, 5447,  21726};

// The k-th random fraction from seed 1.
float U(int k)
{
    // k counts from 0, so U(0) = 41 / 32767, about 0.00125. The table has 32 entries, which makes
    // 31 the largest valid k.
    return static_cast<float>(kSequence[k]) / 32767.0f;
}

float Lerp(float a, float b, float u)
{
    // b may be smaller than a: the result then runs downwards, which the reversed ranges in the
    // tests below rely on.
    return a + (b - a) * u;
}

// Draws before the shape's: lifetime 1, colours 6, alpha to contrast 8,
// velocity 4, scale 4, angular velocity 2.
constexpr int kDrawsBeforeShape = 25;

// Seeds the generator around each test, so expected values can be taken from kSequence and the
// statistical checks give the same result on each run.
class ParticleEmitterTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        // Seeding comes after the base set-up, so a draw made there could not shift the sequence
        // the tests index into.
        SeedRand(1);
    }
    void TearDown() override
    {
        SeedRand(1);
        WorldFixture::TearDown();
    }

    // An emitter with its pool, listed under no space.
    static std::unique_ptr<ParticleEmitter> MakeEmitter()
    {
        auto emitter = std::make_unique<ParticleEmitter>();
        emitter->Initialize();
        return emitter;
    }

    // `count` particles spawned at the origin.
    static std::vector<Particle> Spawn(const ParticleProperties& properties, int count)
    {
        std::vector<Particle> particles(static_cast<std::size_t>(count));
        // The particles are spawned one after another from the same generator, so each one
        // continues the sequence where the previous one stopped. With equal properties they still
        // differ wherever a range has width.
        for (Particle& particle : particles)
            ParticleEmitter::SpawnParticle(particle, properties, Transform{});
        return particles;
    }

    // Runs `updates` updates of `frameTime` seconds.
    static void Run(ParticleEmitter& emitter, int updates, double frameTime)
    {
        // The guard lives until the function returns, so it covers the whole loop of updates.
        const ScopedFrameTime time(frameTime);
        for (int i = 0; i < updates; ++i)
            emitter.Update();
    }
};
} // namespace

// Gives nearly every property a range with width, some of them reversed, and recomputes each
// result from its position in kSequence. Adding, removing or reordering a draw in SpawnParticle
// shifts the later values and fails here.
TEST_F(ParticleEmitterTest, TheFirstParticleDrawsEachValueInOrderFromTheSequence)
{
    ParticleProperties p;
    p.mMinTime = 1;
    p.mMaxTime = 5;
    p.mRedShift = {-1, 1};
    p.mGreenShift = {0.5f, -0.5f};
    p.mBlueShift = {0, 0.8f};
    p.mAlphaRange = {0.2f, 1};
    p.mBrightnessRange = {-0.4f, 0.4f};
    p.mSaturationRange = {0, 1};
    p.mContrastRange = {2, 0.5f};
    p.mInitialLV = {-3, 1};
    p.mFinalLV = {3, 5};
    p.mInitialSc = {1, 2};
    p.mFinalSc = {4, 0.5f};
    p.mInitialAV = -2;
    p.mFinalAV = 6;
    p.mOffset = {1, -1};
    p.mRotation = 0.25f;
    const Transform owner{10, 20, 2, 3, 0.5f, 4};

    Particle particle;
    ParticleEmitter::SpawnParticle(particle, p, owner);

    EXPECT_FLOAT_EQ(particle.mAge, 0);
    // U(0) is about 0.00125, so the lifetime is about 1 + 4 * 0.00125 = 1.005.
    EXPECT_FLOAT_EQ(particle.mLifetime, Lerp(1, 5, U(0)));
    // Each range: the start from its own draw, then the end between the start
    // and the final value.
    struct Range
    {
        const char* name;
        float start, end;
        Vec2 range;
        int draw;
    };
    // The draw column is the index of the start's draw, and the end uses the next one. The angular
    // velocity sits at 23 because velocity and scale take 15 to 22 in a different pattern, checked
    // separately below.
    const Range ranges[] = {
        {"red", particle.mRedRange.x, particle.mRedRange.y, p.mRedShift, 1},
        {"green", particle.mGreenRange.x, particle.mGreenRange.y, p.mGreenShift, 3},
        {"blue", particle.mBlueRange.x, particle.mBlueRange.y, p.mBlueShift, 5},
        {"alpha", particle.mAlpha.start, particle.mAlpha.end, p.mAlphaRange, 7},
        {"brightness", particle.mBrightness.start, particle.mBrightness.end, p.mBrightnessRange, 9},
        {"saturation", particle.mSaturation.start, particle.mSaturation.end, p.mSaturationRange,
         11},
        {"contrast", particle.mContrast.start, particle.mContrast.end, p.mContrastRange, 13},
        {"angular velocity",
         particle.mAngularVelocity.start,
         particle.mAngularVelocity.end,
         {p.mInitialAV, p.mFinalAV},
         23},
    };
    for (const Range& r : ranges)
    {
        // For red, U(1) is about 0.564, so the start is -1 + 2 * 0.564 = 0.127. The end then lies
        // between 0.127 and 1: with U(2) about 0.193 it is 0.296. The end therefore never falls on
        // the far side of the start from the final value.
        const float start = Lerp(r.range.x, r.range.y, U(r.draw));
        EXPECT_FLOAT_EQ(r.start, start) << r.name;
        EXPECT_FLOAT_EQ(r.end, Lerp(start, r.range.y, U(r.draw + 1))) << r.name;
    }
    // The current values begin at the start of their ranges, so a particle has valid colours
    // before its first step.
    EXPECT_FLOAT_EQ(particle.mColorShift[0], particle.mRedRange.x);
    EXPECT_FLOAT_EQ(particle.mColorShift[1], particle.mGreenRange.x);
    EXPECT_FLOAT_EQ(particle.mColorShift[2], particle.mBlueRange.x);
    EXPECT_FLOAT_EQ(particle.mAlpha.current, particle.mAlpha.start);
    EXPECT_FLOAT_EQ(particle.mAngularVelocity.current, particle.mAngularVelocity.start);

    // Velocity: both start components, then both end components.
    const float vx = Lerp(-3, 3, U(15));
    // Each component mixes the initial and final velocity of its own axis: x runs from -3 to 3 and
    // y from 1 to 5. The ends take draws 17 and 18, after both starts, unlike the pairs in the
    // table above.
    const float vy = Lerp(1, 5, U(16));
    EXPECT_FLOAT_EQ(particle.mStartVelocity.x, vx);
    EXPECT_FLOAT_EQ(particle.mStartVelocity.y, vy);
    EXPECT_FLOAT_EQ(particle.mEndVelocity.x, Lerp(vx, 3, U(17)));
    EXPECT_FLOAT_EQ(particle.mEndVelocity.y, Lerp(vy, 5, U(18)));

    // Scale on the owner's (2, 3), in the same pattern.
    const float sx = Lerp(2 * 1, 2 * 4, U(19));
    // The owner's scale multiplies both limits before the mix, so x ranges from 2 to 8 and y from
    // 6 down to 1.5.
    const float sy = Lerp(3 * 2, 3 * 0.5f, U(20));
    EXPECT_FLOAT_EQ(particle.mStartScale.x, sx);
    EXPECT_FLOAT_EQ(particle.mStartScale.y, sy);
    EXPECT_FLOAT_EQ(particle.mEndScale.x, Lerp(sx, 2 * 4, U(21)));
    EXPECT_FLOAT_EQ(particle.mEndScale.y, Lerp(sy, 3 * 0.5f, U(22)));

    // The transform: the owner's, moved by the offset, at the start scale,
    // turned by the emitter's rotation; the point shape adds nothing.
    EXPECT_FLOAT_EQ(particle.mTransform.positionX, 11);
    // The offset is added as it is, neither scaled nor turned by the owner: 20 - 1 = 19, where the
    // owner's y scale of 3 would have given 17. The rotation below adds up to 0.5 + 0.25.
    EXPECT_FLOAT_EQ(particle.mTransform.positionY, 19);
    EXPECT_FLOAT_EQ(particle.mTransform.scaleX, sx);
    EXPECT_FLOAT_EQ(particle.mTransform.scaleY, sy);
    EXPECT_FLOAT_EQ(particle.mTransform.rotation, 0.75f);
    EXPECT_FLOAT_EQ(particle.mTransform.zOrder, 4);

    // A point takes no draw of its own: the next value is the 26th.
    EXPECT_EQ(Rand(), kSequence[kDrawsBeforeShape]);
}

// Runs each shape with the other properties at their defaults. Those still consume their 25 draws
// even when a range has no width, so the shape's first draw stays at index 25.
TEST_F(ParticleEmitterTest, EachShapeDrawsItsOffsetAfterTheOtherValues)
{
    struct Case
    {
        const char* name;
        EmitterShape shape;
        bool filled;
        int drawsBefore; // extra draws before the spawn, to reach the other branch
        Vec2 expected;
        int drawsUsed; // by the shape
    };
    // The emitter is 4 x 2 and the line 2 long; k: the first shape draw.
    constexpr int k = kDrawsBeforeShape;
    // The two outline branches of the rectangle use their three draws in different orders. A side
    // edge draws the choice, the side, then the position along it; a top or bottom edge draws the
    // choice, the position, then the side. That is why both read U(k + 2), the second case having
    // started one draw later.
    const Case cases[] = {
        {"point", EmitterShape::Point, false, 0, {0, 0}, 0},
        {"line", EmitterShape::Line, false, 0, {Lerp(-1, 1, U(k)), Lerp(-1, 1, U(k + 1))}, 2},
        {"filled rect", EmitterShape::Rect, true, 0, {Lerp(-2, 2, U(k)), Lerp(-1, 1, U(k + 1))}, 2},
        // 12382 is even: a side edge; 17421 odd: the left one.
        {"rect outline, side", EmitterShape::Rect, false, 0, {-2, Lerp(-1, 1, U(k + 2))}, 3},
        // One value earlier: 17421 odd: top or bottom; 19718 even: +h/2.
        {"rect outline, top or bottom",
         EmitterShape::Rect,
         false,
         1,
         {Lerp(-2, 2, U(k + 2)), 1},
         3},
        {"filled circle",
         EmitterShape::Circle,
         true,
         0,
         {Lerp(-2, 2, U(k)), 0}, // y checked below
         2},
        {"circle outline", EmitterShape::Circle, false, 0, {Lerp(-2, 2, U(k)), 0}, 2},
    };
    for (const Case& c : cases)
    {
        // Reseeding for each case makes the indices count from 0 again, whatever the previous case
        // consumed.
        SeedRand(1);
        for (int i = 0; i < c.drawsBefore; ++i)
            Rand();
        ParticleProperties p;
        p.mEmitterShape = c.shape;
        p.mFilled = c.filled;
        p.mEmitterSize = {4, 2};
        p.mLineSize = 2;
        Particle particle;
        ParticleEmitter::SpawnParticle(particle, p, Transform{});
        const float x = particle.mTransform.positionX;
        const float y = particle.mTransform.positionY;
        EXPECT_FLOAT_EQ(x, c.expected.x) << c.name;
        if (c.shape == EmitterShape::Circle)
        {
            // The ellipse's half height above a: sqrt(h^2 / 4 - a^2), clamped at 0.
            const float half = std::sqrt(std::max(0.0f, 1 - x * x));
            // The circle's second draw is number 26, 17421. The filled shape uses it as a
            // fraction, giving y of about 0.055; the outline uses only its parity, and odd means
            // the lower half, so y is about -0.873.
            const int last = k + c.drawsUsed - 1;
            const float expectedY =
                c.filled ? Lerp(-half, half, U(last)) : ((kSequence[last] & 1) ? -half : half);
            EXPECT_FLOAT_EQ(y, expectedY) << c.name;
        }
        else
            EXPECT_FLOAT_EQ(y, c.expected.y) << c.name;
        // The next value shows exactly how many draws the shape took. The furthest index reached
        // is 1 + 25 + 3 = 29, still inside the table.
        EXPECT_EQ(Rand(), kSequence[c.drawsBefore + k + c.drawsUsed]) << c.name;
    }
}

// A negative maximum or rate means no limit of that kind, and the pool size remains the last bound
// in each case.
TEST_F(ParticleEmitterTest, EmissionStopsAtTheRateTheMaximumOrThePool)
{
    struct Case
    {
        const char* name;
        int maxActive;
        int rate;
        int updates;
        std::size_t expected;
    };
    // With a maximum of 5 and a rate of 3, the first update emits 3, the second only 2 and the
    // later ones none. Where the pool is the bound, 2 * 700 = 1400 and 3 * 400 = 1200 are both cut
    // to 1000.
    const Case cases[] = {
        {"rate 0 emits nothing", 1000, 0, 10, 0},
        {"rate 3 for two updates", 1000, 3, 2, 6},
        {"max 5 stops rate 3", 5, 3, 4, 5},
        {"max above 1000: the pool", 5000, 700, 2, 1000},
        {"negative max: only the rate", -1, 10, 1, 10},
        {"negative max: then the pool", -1, 400, 3, 1000},
        {"negative rate: the whole max at once", 50, -1, 1, 50},
        {"both negative: the pool at once", -1, -1, 1, 1000},
    };
    for (const Case& c : cases)
    {
        auto emitter = MakeEmitter();
        // Read from a file, as levels give them.
        json saved;
        // FromJson throws on a missing key, as the lenient reading test shows for Shape, so the
        // case starts from a complete saved object and replaces only what it needs.
        emitter->ToJson(saved);
        saved["MaxActivePart"] = c.maxActive;
        saved["mEmitRate"] = c.rate;
        // A lifetime of 100 seconds outlasts the longest run of 10 updates at 1/60 second, so no
        // particle expires and the active count equals the number emitted.
        saved["MinTime"] = 100;
        saved["MaxTime"] = 100;
        emitter->FromJson(saved);
        Run(*emitter, c.updates, 1.0 / 60);
        EXPECT_EQ(emitter->mActiveParticles.size(), c.expected) << c.name;
        // Particles only move between the two lists, so their sizes must add up to the pool size
        // after any number of updates.
        EXPECT_EQ(emitter->mActiveParticles.size() + emitter->mFreeParticles.size(),
                  ParticleEmitter::kPoolSize)
            << c.name;
    }
}

TEST_F(ParticleEmitterTest, TheDefaultsKeepAboutOneHundredTwentyAliveAtSixtyFramesASecond)
{
    auto emitter = MakeEmitter();
    const ParticleProperties& p = *emitter->mProperties;
    EXPECT_EQ(p.mEmitterShape, EmitterShape::Point);
    EXPECT_EQ(p.mEmitRate, 1);
    EXPECT_EQ(p.mMaxActivePart, 1000);
    EXPECT_FLOAT_EQ(p.mMinTime, 2);
    EXPECT_FLOAT_EQ(p.mMaxTime, 2);
    EXPECT_EQ(emitter->mFreeParticles.size(), 1000u);

    Run(*emitter, 1, 1.0 / 60);
    ASSERT_EQ(emitter->mActiveParticles.size(), 1u);
    EXPECT_FLOAT_EQ(emitter->mActiveParticles.front()->mLifetime, 2);
    Run(*emitter, 300, 1.0 / 60);
    // One particle per update living 2 seconds at 60 updates a second gives 2 * 60 = 120. The 301
    // updates so far are well past that point, so births and deaths balance. The tolerance of 1
    // allows for rounding in the summed age, which may end a life one update early or late.
    EXPECT_NEAR(static_cast<double>(emitter->mActiveParticles.size()), 120, 1);
    // Each at the object's place: no shape, offset or velocity.
    for (const Particle* particle : emitter->mActiveParticles)
    {
        EXPECT_EQ(particle->mTransform.positionX, 0);
        EXPECT_EQ(particle->mTransform.positionY, 0);
    }
}

// Both coordinates are drawn independently over half the side in each direction, so the particles
// cover a square and not a segment.
TEST_F(ParticleEmitterTest, TheLineShapeFillsASquareOfItsSideAroundTheSpawnPoint)
{
    ParticleProperties p;
    p.mEmitterShape = EmitterShape::Line;
    p.mLineSize = 2;
    float low = 0;
    float high = 0;
    for (const Particle& particle : Spawn(p, 1000))
        for (const float v : {particle.mTransform.positionX, particle.mTransform.positionY})
        {
            ASSERT_GE(v, -1);
            ASSERT_LE(v, 1);
            low = std::min(low, v);
            high = std::max(high, v);
        }
    // Reaching past 0.95 on both sides shows that the whole width is used; the bounds above alone
    // would also pass if everything stayed at the centre.
    EXPECT_LT(low, -0.95f);
    EXPECT_GT(high, 0.95f);
}

TEST_F(ParticleEmitterTest, LifetimesLieInTheirRange)
{
    ParticleProperties p;
    p.mMinTime = 1;
    p.mMaxTime = 3;
    // Each tracker starts at the opposite limit, so any lifetime inside the range can replace it.
    float shortest = 3;
    float longest = 1;
    for (const Particle& particle : Spawn(p, 1000))
    {
        ASSERT_GE(particle.mLifetime, 1);
        ASSERT_LE(particle.mLifetime, 3);
        shortest = std::min(shortest, particle.mLifetime);
        longest = std::max(longest, particle.mLifetime);
    }
    // The margin of 0.05 is 2.5% of the range, so about 25 of the 1000 particles are expected
    // within it at each end.
    EXPECT_LT(shortest, 1.05f);
    EXPECT_GT(longest, 2.95f);
}

// A step first works out the values at the current age, then moves with them, and only then adds
// the time to the age. Reordering these would change the position and rotation expected here.
TEST_F(ParticleEmitterTest, AStepMovesByTheValuesAtTheAgeBeforeIt)
{
    Particle particle;
    particle.mLifetime = 2;
    particle.mRedRange = {0, 1};
    particle.mAlpha = {1, 1, 0};
    particle.mStartVelocity = {2, 0};
    particle.mEndVelocity = {6, 4};
    particle.mStartScale = {1, 1};
    particle.mEndScale = {3, 5};
    // The members are current, start and end. Current is set to 0, apart from the start value of
    // 1, to show that the step recomputes it before turning: the first step gives 1 * 0.5 = 0.5,
    // not 0.
    particle.mAngularVelocity = {0, 1, 3};

    EXPECT_FALSE(ParticleEmitter::StepParticle(particle, 0.5f)); // t = 0
    EXPECT_FLOAT_EQ(particle.mTransform.positionX, 1);
    EXPECT_FLOAT_EQ(particle.mTransform.rotation, 0.5f);
    EXPECT_FLOAT_EQ(particle.mAge, 0.5f);

    EXPECT_FALSE(ParticleEmitter::StepParticle(particle, 0.5f)); // t = 0.25
    EXPECT_FLOAT_EQ(particle.mColorShift[0], 0.25f);
    EXPECT_FLOAT_EQ(particle.mAlpha.current, 0.75f);
    // A quarter of the way from 2 to 6 is 3, so this step adds 3 * 0.5 = 1.5 to the x position of
    // 1.
    EXPECT_FLOAT_EQ(particle.mVelocity.x, 3);
    EXPECT_FLOAT_EQ(particle.mVelocity.y, 1);
    EXPECT_FLOAT_EQ(particle.mTransform.positionX, 1 + 1.5f);
    EXPECT_FLOAT_EQ(particle.mTransform.positionY, 0.5f);
    EXPECT_FLOAT_EQ(particle.mTransform.scaleX, 1.5f);
    EXPECT_FLOAT_EQ(particle.mTransform.scaleY, 2);
    EXPECT_FLOAT_EQ(particle.mAngularVelocity.current, 1.5f);
    EXPECT_FLOAT_EQ(particle.mTransform.rotation, 0.5f + 0.75f);

    EXPECT_FALSE(ParticleEmitter::StepParticle(particle, 0.5f));
    // The fourth step still uses t = 1.5 / 2 = 0.75 and then brings the age to 2, which is what
    // makes it return true. The end values themselves are not reached in this run.
    EXPECT_TRUE(ParticleEmitter::StepParticle(particle, 0.5f)); // age reaches 2
}

// A lifetime of zero or less cannot be divided into, so the step takes the end of each range
// directly and reports the particle as finished.
TEST_F(ParticleEmitterTest, AZeroLifetimeShowsItsEndValuesOnceAndGoes)
{
    for (const float lifetime : {0.0f, -1.0f})
    {
        Particle particle;
        particle.mLifetime = lifetime;
        particle.mRedRange = {0.2f, 0.6f};
        particle.mAlpha = {1, 1, 0.5f};
        particle.mStartVelocity = {1, 1};
        particle.mEndVelocity = {4, -2};
        particle.mStartScale = {1, 1};
        particle.mEndScale = {2, 3};
        EXPECT_TRUE(ParticleEmitter::StepParticle(particle, 0.5f)) << lifetime;
        EXPECT_FLOAT_EQ(particle.mColorShift[0], 0.6f) << lifetime;
        EXPECT_FLOAT_EQ(particle.mAlpha.current, 0.5f) << lifetime;
        // The end velocity (4, -2) applies for the full step: 4 * 0.5 = 2 and -2 * 0.5 = -1.
        EXPECT_FLOAT_EQ(particle.mTransform.positionX, 2) << lifetime;
        EXPECT_FLOAT_EQ(particle.mTransform.positionY, -1) << lifetime;
        EXPECT_FLOAT_EQ(particle.mTransform.scaleY, 3) << lifetime;
    }

    // In the emitter: one update emits, draws and frees it again.
    auto emitter = MakeEmitter();
    emitter->mProperties->mMinTime = 0;
    emitter->mProperties->mMaxTime = 0;
    Run(*emitter, 1, 1.0 / 60);
    EXPECT_TRUE(emitter->mActiveParticles.empty());
    EXPECT_EQ(emitter->mFreeParticles.size(), 1000u);
    // Age over lifetime would be 0 / 0 here, and the resulting NaN would spread into the position
    // even with zero velocity. The back of the free list is where the returned particle is looked
    // up.
    EXPECT_TRUE(std::isfinite(emitter->mFreeParticles.back()->mTransform.positionX));
}

// The curve depends only on the height, while x is drawn over the full width. A shape wider than
// high therefore gets x values for which the root's argument is negative, and it must be clamped
// before the root is taken.
TEST_F(ParticleEmitterTest, CirclesWiderThanHighStayOnTheEllipseWithoutNaN)
{
    for (const bool filled : {false, true})
    {
        ParticleProperties p;
        p.mEmitterShape = EmitterShape::Circle;
        p.mFilled = filled;
        p.mEmitterSize = {4, 1};
        int onTheAxis = 0;
        for (const Particle& particle : Spawn(p, 1000))
        {
            const float x = particle.mTransform.positionX;
            const float y = particle.mTransform.positionY;
            ASSERT_FALSE(std::isnan(y)) << "filled " << filled << ", x " << x;
            // The height is 1, so the particles may lie at most 0.5 from the axis.
            ASSERT_LE(std::fabs(y), 0.5f);
            if (std::fabs(x) > 0.5f)
            {
                // Beyond the half height the clamped root is 0.
                EXPECT_EQ(y, 0) << "filled " << filled << ", x " << x;
                ++onTheAxis;
            }
        }
        // x spreads over -2 to 2 and lies beyond 0.5 for three quarters of that width, so about
        // 750 of the 1000 are expected here. The count also keeps the check inside the loop from
        // passing without ever running.
        EXPECT_GT(onTheAxis, 600) << "filled " << filled;
    }

    // Not wider than high: the outline is the curve sqrt(h^2 / 4 - a^2).
    ParticleProperties tall;
    tall.mEmitterShape = EmitterShape::Circle;
    tall.mEmitterSize = {1, 2};
    for (const Particle& particle : Spawn(tall, 200))
    {
        const float x = particle.mTransform.positionX;
        const float y = particle.mTransform.positionY;
        // h^2 / 4 is 1 here, so each point satisfies x^2 + y^2 = 1 even though the width is 1: the
        // width limits x to half a unit either side but does not bend the curve.
        EXPECT_NEAR(x * x + y * y, 1, 1e-5) << x << ", " << y;
    }
}

TEST_F(ParticleEmitterTest, ColourShiftsAreSavedTimes255AndReadBackExactly)
{
    ParticleEmitter emitter;
    ParticleProperties& p = *emitter.mProperties;
    p.mRedShift = {-0.5f, 1};
    p.mGreenShift = {0.3f, -1};
    p.mBlueShift = {0.1f, 0};
    p.mTexSize = {2, 3};
    json saved;
    emitter.ToJson(saved);
    // The initial object holds the x member of each colour range and the final object the y
    // member: -0.5 * 255 = -127.5. Rounding to whole numbers would lose the half.
    EXPECT_EQ(saved.at("InitialColorShift").at("r"), -127.5);
    EXPECT_EQ(saved.at("FinalColorShift").at("g"), -255.0);
    EXPECT_TRUE(saved.at("InitialColorShift").at("g").is_number_float());
    // The extra parentheses are needed because the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(saved.at("mTexSize"), (json{{"x", 2.0}, {"y", 3.0}}));

    ParticleEmitter loaded;
    loaded.FromJson(saved);
    const ParticleProperties& q = *loaded.mProperties;
    EXPECT_EQ(q.mRedShift.x, -0.5f);
    EXPECT_EQ(q.mRedShift.y, 1.0f);
    // Compared exactly on purpose: 0.3 has no exact float form, so this fails if scaling up and
    // back loses even the last bit.
    EXPECT_EQ(q.mGreenShift.x, 0.3f);
    EXPECT_EQ(q.mGreenShift.y, -1.0f);
    EXPECT_EQ(q.mBlueShift.x, 0.1f);
    EXPECT_EQ(q.mTexSize.x, 2.0f);
    EXPECT_EQ(q.mTexSize.y, 3.0f);
}

// Checks the key set first, then that reading and writing again gives the same object. A newly
// saved property has to be added to the expected list as well.
TEST_F(ParticleEmitterTest, TheFileHoldsEverySavedKeyAndRoundTrips)
{
    ParticleEmitter emitter;
    ParticleProperties& p = *emitter.mProperties;
    p.mEmitterShape = EmitterShape::Rect;
    p.mLineSize = 0.5f;
    p.mFilled = true;
    p.mRotation = 0.25f;
    p.mOffset = {1, -2};
    p.mMaxActivePart = 300;
    p.mEmitRate = 4;
    p.mUsePhysics = false;
    p.mTextFile = "Data/Sprites/Spark.png";
    p.mDrawTexture = false;
    p.mBorderMode = 2;
    p.mBlendingFunction = BlendFunction::ReverseSubtract;
    p.mBlendParamSRC = BlendFactor::One;
    p.mBlendParamDST = static_cast<BlendFactor>(12); // kept as read
    p.mMinTime = 0.5f;
    p.mMaxTime = 1.5f;
    p.mInitialLV = {1, 2};
    p.mFinalLV = {3, 4};
    p.mInitialSc = {0.5f, 0.5f};
    p.mFinalSc = {2, 2};
    p.mInitialAV = -1;
    p.mFinalAV = 1;
    json saved;
    emitter.ToJson(saved);

    // In the order they are written; the file has them sorted.
    std::vector<std::string> expected{"mEmitterShape",
                                      "Shape",
                                      "LineSize",
                                      "Filled",
                                      "mRotation",
                                      "Offset",
                                      "MaxActivePart",
                                      "mEmitRate",
                                      "mUsePhysics",
                                      "mAnimProperties",
                                      "mAnimPhxProperties",
                                      "mAllowRotation",
                                      "mTextFile",
                                      "mDrawTexture",
                                      "mBlendingFunction",
                                      "mBlendParamDST",
                                      "mBlendParamSRC",
                                      "mBorderMode",
                                      "mTexSize",
                                      "MinTime",
                                      "MaxTime",
                                      "InitialLV",
                                      "FinalLV",
                                      "InitialSc",
                                      "FinalSc",
                                      "InitialAV",
                                      "FinalAV",
                                      "InitialColorShift",
                                      "FinalColorShift"};
    // The json object keeps its keys sorted and items() walks them in that order, so the expected
    // names must be sorted to compare equal.
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> keys;
    for (const auto& [key, value] : saved.items())
        keys.push_back(key);
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(saved.at("mEmitterShape"), 2);
    EXPECT_EQ(saved.at("Shape"), 2);
    EXPECT_EQ(saved.at("mBlendParamDST"), 12);

    ParticleEmitter loaded;
    loaded.FromJson(saved);
    json again;
    loaded.ToJson(again);
    // A key that is written but not read back would return with its default, and shows up here
    // where the value set above differs from that default.
    EXPECT_EQ(again, saved);
    // Not saved: the emitter size, alpha to contrast and the folder keep
    // their defaults.
    EXPECT_EQ(loaded.mProperties->mEmitterSize.x, 1.0f);
    EXPECT_EQ(loaded.mProperties->mAlphaRange.x, 1.0f);
    EXPECT_EQ(loaded.mProperties->mSaturationRange.y, 0.0f);
    EXPECT_EQ(loaded.mProperties->mTextureFolder, "Data/Sprites");
}

TEST_F(ParticleEmitterTest, FilesAreReadLenientlyForNumbersAndStrictlyForFlags)
{
    ParticleEmitter emitter;
    json saved;
    emitter.ToJson(saved);

    // The later shape key wins; booleans count as numbers; backslashes turn.
    json lenient = saved;
    lenient["mEmitterShape"] = 3;
    lenient["Shape"] = 1;
    lenient["mEmitRate"] = true;
    lenient["LineSize"] = false;
    // The fraction is cut off, not rounded: 12.9 becomes 12.
    lenient["MaxActivePart"] = 12.9;
    lenient["mTextFile"] = "Data\\Sprites\\Dados.png";
    emitter.FromJson(lenient);
    EXPECT_EQ(emitter.mProperties->mEmitterShape, EmitterShape::Line);
    EXPECT_EQ(emitter.mProperties->mEmitRate, 1);
    EXPECT_EQ(emitter.mProperties->mLineSize, 0.0f);
    EXPECT_EQ(emitter.mProperties->mMaxActivePart, 12);
    EXPECT_EQ(emitter.mProperties->mTextFile, "Data/Sprites/Dados.png");

    struct Case
    {
        const char* key;
        json value;
        const char* message;
    };
    const Case cases[] = {
        {"Filled", 1, "type must be boolean, but is number"},
        {"mDrawTexture", "yes", "type must be boolean, but is string"},
        {"LineSize", "wide", "type must be number, but is string"},
        {"MinTime", nullptr, "type must be number, but is null"},
        {"mTextFile", 5, "type must be string, but is number"},
    };
    for (const Case& c : cases)
    {
        // Each case starts from an intact copy, so the one replaced key is the only possible cause
        // of the error.
        json broken = saved;
        broken[c.key] = c.value;
        try
        {
            ParticleEmitter reader;
            reader.FromJson(broken);
            ADD_FAILURE() << c.key << " read without an error";
        }
        catch (const json::type_error& error)
        {
            // 302 is the library's id for a value of the wrong type. The message is searched for
            // as a part of what(), since the library puts its own prefix in front.
            EXPECT_EQ(error.id, 302) << c.key;
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << c.key << ": " << error.what();
        }
    }
    json missing = saved;
    // The other shape key, mEmitterShape, is still present, yet it does not stand in for the
    // missing one.
    missing.erase("Shape");
    ParticleEmitter reader;
    EXPECT_THROW(reader.FromJson(missing), json::out_of_range);
}

TEST_F(ParticleEmitterTest, ResetReturnsEveryActiveParticleToTheEndOfTheFreeList)
{
    auto emitter = MakeEmitter();
    emitter->mProperties->mEmitRate = 5;
    Run(*emitter, 2, 1.0 / 60);
    // The pointers are copied before Reset, which empties the list they come from. Two updates at
    // a rate of 5 give 10 particles, and the default lifetime of 2 seconds keeps them all alive.
    const std::vector<Particle*> active(emitter->mActiveParticles.begin(),
                                        emitter->mActiveParticles.end());
    ASSERT_EQ(active.size(), 10u);

    emitter->Reset();
    EXPECT_TRUE(emitter->mActiveParticles.empty());
    ASSERT_EQ(emitter->mFreeParticles.size(), 1000u);
    // Stepping back 10 places needs at least 10 entries, which the size assertion above
    // guarantees. The comparison also requires the particles to keep their active order.
    const std::vector<Particle*> tail(std::prev(emitter->mFreeParticles.end(), 10),
                                      emitter->mFreeParticles.end());
    EXPECT_EQ(tail, active);

    // Emission goes on from the front of the free list.
    Run(*emitter, 1, 1.0 / 60);
    EXPECT_EQ(emitter->mActiveParticles.size(), 5u);
}

TEST_F(ParticleEmitterTest, AnEmitterListsInItsSpaceOnceAndLeavesOnShutdown)
{
    GraphicsManager& graphics = *GraphicsManager::GetInstance();
    graphics.Initialize();
    Space* space = NewSpace("Room");
    Space* other = NewSpace("Hall");
    ZGameObject* object = ChildOf(space, "Fountain");

    std::unique_ptr<IComp> made = Factory::GetInstance()->CreateComponent("ParticleEmitter");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetType()->name, "ParticleEmitter");
    ASSERT_NE(made->GetType()->parent, nullptr);
    EXPECT_EQ(made->GetType()->parent->name, "IComp");
    // The object takes ownership and the raw pointer stays usable for the checks. Adding the
    // component also initialises it: it is listed and its pool is filled without a separate call.
    auto* emitter = static_cast<ParticleEmitter*>(object->AddComponent(std::move(made)));
    EXPECT_EQ(graphics.ParticleEmittersOf(space), (std::vector<ParticleEmitter*>{emitter}));
    EXPECT_EQ(emitter->mFreeParticles.size(), 1000u);

    // Adding the same emitter again must leave a single entry.
    graphics.AddParticleEmitter(emitter);
    EXPECT_EQ(graphics.ParticleEmittersOf(space).size(), 1u);

    // The owner moves to another space; the emitter still leaves its own list.
    object->mSpace = other;
    emitter->mProperties->mEmitRate = 3;
    // Emitting first leaves particles in both lists, so Shutdown has to empty each of them.
    Run(*emitter, 1, 1.0 / 60);
    emitter->Shutdown();
    EXPECT_TRUE(graphics.ParticleEmittersOf(space).empty());
    EXPECT_TRUE(emitter->mFreeParticles.empty());
    EXPECT_TRUE(emitter->mActiveParticles.empty());
    object->mSpace = space;

    // Freed without a Shutdown, an emitter leaves its list all the same.
    {
        ParticleEmitter loose;
        // The owner must be set before Initialize, which finds the space to list under through it.
        loose.mOwner = object;
        loose.Initialize();
        EXPECT_EQ(graphics.ParticleEmittersOf(space).size(), 1u);
    }
    EXPECT_TRUE(graphics.ParticleEmittersOf(space).empty());
}

TEST_F(ParticleEmitterTest, ClearAllForgetsTheEmitterLists)
{
    GraphicsManager& graphics = *GraphicsManager::GetInstance();
    Space* space = NewSpace("Room");
    ParticleEmitter emitter;
    emitter.mOwner = ChildOf(space, "Fountain");
    emitter.Initialize();
    ASSERT_EQ(graphics.ParticleEmittersOf(space).size(), 1u);
    // The emitter is still alive when the lists are cleared, so its destructor later runs with no
    // entry left to remove and must cope with that.
    graphics.ClearAll();
    EXPECT_TRUE(graphics.mParticleEmitters.empty());
}
