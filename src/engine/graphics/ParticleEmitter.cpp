/*
 * Runs a particle emitter on a fixed pool. Initialize allocates a block of particles and lists
 * them as free; each Update moves some to the active list, steps and draws the active ones, and
 * returns those whose time is over. Both lists hold pointers into the blocks, and particles change
 * lists by splicing, so no memory is allocated while emitting. The settings in mProperties come
 * from JSON or the editor panel. Values drawn at emission stay with a particle for life, while
 * texture, blending, border mode and texture size are read at every draw.
 */
#include "graphics/ParticleEmitter.h"

#include "basictypes/ZShader.h"
#include "core/FilePath.h"
#include "core/FrameRateController.h"
#include "core/JsonValues.h"
#include "core/Random.h"
#include "core/ZGameObject.h"
#include "editor/ComponentPanel.h"
#include "editor/Editor.h"
#include "editor/FiniteFields.h"
#include "graphics/GLCheck.h"
#include "graphics/GLStateCache.h"
#include "graphics/GraphicsManager.h"
#include "graphics/Mat4.h"
#include "graphics/Renderable.h"
#include "graphics/Texture.h"
#include "physics/Mat3.h"
#include "resourcemanager/ResourceManager.h"

#include <GL/glew.h>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace
{
// A random fraction, 0 to 1 inclusive.
float RandomFraction()
{
    return static_cast<float>(Rand()) / 32767.0f;
}

bool RandomIsOdd()
{
    return (Rand() & 1) != 0;
}

float Lerp(float a, float b, float u)
{
    // The fraction is not clamped, so callers keep it within 0 to 1. The ends may come in either
    // order: from 6 to 2 at 0.25 gives 5.
    return a + (b - a) * u;
}

// Start and end of a range: the start anywhere in it, the end between the
// start and the range's final value. Two draws, in that order.
Vec2 DrawStartAndEnd(Vec2 range)
{
    // For the range (0, 10) and fractions 0.4 and 0.5 the start is 4 and the end is 4 + 6 * 0.5 =
    // 7. A flat range gives the same value twice but still uses up two random numbers.
    const float startU = RandomFraction();
    const float start = Lerp(range.x, range.y, startU);
    const float endU = RandomFraction();
    return {start, Lerp(start, range.y, endU)};
}

void DrawTrack(Particle::Track& track, Vec2 range)
{
    const Vec2 drawn = DrawStartAndEnd(range);
    // The current value begins at the start value, so the track is valid before its first step.
    track = {drawn.x, drawn.x, drawn.y};
}

void StepTrack(Particle::Track& track, float t)
{
    track.current = Lerp(track.start, track.end, t);
}

// The limits compare as unsigned numbers: a negative one sets none.
std::size_t Limit(int value)
{
    // For example -1 becomes 4,294,967,295, and then the number of free particles is what stops
    // emission.
    return static_cast<std::uint32_t>(value);
}

// The offset of one start point around the emitter's place.
Vec2 ShapeOffset(const ParticleProperties& properties)
{
    const float w = properties.mEmitterSize.x;
    const float h = properties.mEmitterSize.y;
    const float l = properties.mLineSize;
    Vec2 offset;
    switch (properties.mEmitterShape)
    {
    case EmitterShape::Line:
        offset.x = Lerp(-l / 2, l / 2, RandomFraction());
        offset.y = Lerp(-l / 2, l / 2, RandomFraction());
        break;
    case EmitterShape::Rect:
        // A filled rectangle takes one fraction per axis. An outline first picks a pair of
        // opposite edges, then a side and a place along it, so the lengths of the edges do not
        // affect how often each is picked.
        if (properties.mFilled)
        {
            offset.x = Lerp(-w / 2, w / 2, RandomFraction());
            offset.y = Lerp(-h / 2, h / 2, RandomFraction());
        }
        else if (RandomIsOdd())
        {
            // Top or bottom edge.
            offset.x = Lerp(-w / 2, w / 2, RandomFraction());
            offset.y = RandomIsOdd() ? -h / 2 : h / 2;
        }
        else
        {
            // Left or right edge.
            offset.x = RandomIsOdd() ? -w / 2 : w / 2;
            offset.y = Lerp(-h / 2, h / 2, RandomFraction());
        }
        break;
    case EmitterShape::Circle:
    {
        // The width sets how far a may lie from the centre, and the height sets the radius used
        // for c. With both at 10, a = 3 gives c = sqrt(25 - 9) = 4. With width 10 and height 6, a
        // = 4 gives a negative difference, so c is 0 and the point falls on the horizontal axis.
        const float a = Lerp(-w / 2, w / 2, RandomFraction());
        // Wider than high, the ends of the width lie outside the ellipse's
        // height: the root of a negative number would be NaN there.
        const float c = std::sqrt(std::max(0.0f, h * h / 4 - a * a));
        offset.x = a;
        if (properties.mFilled)
            offset.y = Lerp(-c, c, RandomFraction());
        else
            offset.y = RandomIsOdd() ? -c : c;
        break;
    }
    // A point, or a shape number read from a file that matches no case, leaves the offset at (0,
    // 0) and draws no random number.
    case EmitterShape::Point:
    default:
        break;
    }
    return offset;
}

// A factor index outside the table gives ordinary alpha: SRC_ALPHA as
// source, ONE_MINUS_SRC_ALPHA as destination.
GLenum FactorOr(BlendFactor factor, GLenum fallback)
{
    const int index = static_cast<int>(factor);
    return index >= 0 && index <= static_cast<int>(BlendFactor::OneMinusDstAlpha)
               ? BlendFactorFor(index)
               : fallback;
}

Texture* TextureOf(const TResource<Texture>* resource)
{
    // Null stands both for no resource and for a resource that yields no texture; DrawParticle
    // tests just the result.
    return resource != nullptr ? resource->Get() : nullptr;
}

// A double from a JSON number or boolean; other types throw as ReadNumber
// does. Colour shifts go through doubles so that a float saved times 255
// reads back as the same float.
double ReadDouble(const nlohmann::json& value)
{
    return value.is_number() ? value.get<double>() : static_cast<double>(ReadNumber(value));
}

nlohmann::json ColorShiftToJson(float r, float g, float b)
{
    // Files hold shifts on a scale of 255 and memory holds them as fractions, so 0.5 is written as
    // 127.5. ColorShiftMember divides by the same factor, and the two must change together.
    return {{"r", static_cast<double>(r) * 255.0},
            {"g", static_cast<double>(g) * 255.0},
            {"b", static_cast<double>(b) * 255.0}};
}

float ColorShiftMember(const nlohmann::json& shift, const char* member)
{
    // A missing member throws from at(), as a missing key does in FromJson.
    return static_cast<float>(ReadDouble(shift.at(member)) / 255.0);
}
} // namespace

ParticleEmitter::ParticleEmitter() : mProperties(std::make_unique<ParticleProperties>())
{
    mProperties->mTexture = ResourceManager::GetInstance()->GetTexture(mProperties->mTextFile);
}

ParticleEmitter::~ParticleEmitter()
{
    // The manager was given a bare pointer to this emitter, which must not stay in its list once
    // the object is gone.
    if (mListed)
        GraphicsManager::GetInstance()->RemoveParticleEmitter(this);
}

void ParticleEmitter::Initialize()
{
    GraphicsManager::GetInstance()->AddParticleEmitter(this);
    // The particles stay at fixed addresses even when the vector of blocks grows, because each
    // block is its own allocation. The lists depend on that. Every call adds another kPoolSize
    // particles, so a Shutdown belongs between two calls.
    mParticleBlocks.push_back(std::make_unique<Particle[]>(kPoolSize));
    Particle* block = mParticleBlocks.back().get();
    for (std::size_t i = 0; i < kPoolSize; ++i)
        mFreeParticles.push_back(&block[i]);
}

void ParticleEmitter::Reset()
{
    // Splicing moves the list nodes and leaves the active list empty. The particles keep their old
    // values, which does no harm because SpawnParticle sets them anew and StepParticle sets
    // mVelocity before using it.
    mFreeParticles.splice(mFreeParticles.end(), mActiveParticles);
}

void ParticleEmitter::Shutdown()
{
    // The lists point into the blocks, so they are emptied before the blocks are freed. Reset
    // first brings the active particles over, and one clear then drops every pointer.
    Reset();
    mFreeParticles.clear();
    mParticleBlocks.clear();
    GraphicsManager::GetInstance()->RemoveParticleEmitter(this);
}

// --- files -------------------------------------------------------------------

void ParticleEmitter::ToJson(nlohmann::json& out) const
{
    const ParticleProperties& p = *mProperties;
    // The shape is written under two keys because FromJson requires both.
    out["mEmitterShape"] = static_cast<int>(p.mEmitterShape);
    out["Shape"] = static_cast<int>(p.mEmitterShape);
    out["LineSize"] = static_cast<double>(p.mLineSize);
    out["Filled"] = p.mFilled;
    out["mRotation"] = static_cast<double>(p.mRotation);
    out["Offset"] = Vec2ToJson(p.mOffset);
    out["MaxActivePart"] = p.mMaxActivePart;
    out["mEmitRate"] = p.mEmitRate;
    out["mUsePhysics"] = p.mUsePhysics;
    out["mAnimProperties"] = p.mAnimProperties;
    out["mAnimPhxProperties"] = p.mAnimPhxProperties;
    out["mAllowRotation"] = p.mAllowRotation;
    out["mTextFile"] = p.mTextFile;
    out["mDrawTexture"] = p.mDrawTexture;
    out["mBlendingFunction"] = static_cast<int>(p.mBlendingFunction);
    out["mBlendParamDST"] = static_cast<int>(p.mBlendParamDST);
    out["mBlendParamSRC"] = static_cast<int>(p.mBlendParamSRC);
    out["mBorderMode"] = p.mBorderMode;
    out["mTexSize"] = Vec2ToJson(p.mTexSize);
    out["MinTime"] = static_cast<double>(p.mMinTime);
    out["MaxTime"] = static_cast<double>(p.mMaxTime);
    out["InitialLV"] = Vec2ToJson(p.mInitialLV);
    out["FinalLV"] = Vec2ToJson(p.mFinalLV);
    out["InitialSc"] = Vec2ToJson(p.mInitialSc);
    out["FinalSc"] = Vec2ToJson(p.mFinalSc);
    out["InitialAV"] = static_cast<double>(p.mInitialAV);
    out["FinalAV"] = static_cast<double>(p.mFinalAV);
    // The file groups shifts by time and memory groups them by channel: x of each range goes to
    // the initial object and y to the final one.
    out["InitialColorShift"] = ColorShiftToJson(p.mRedShift.x, p.mGreenShift.x, p.mBlueShift.x);
    out["FinalColorShift"] = ColorShiftToJson(p.mRedShift.y, p.mGreenShift.y, p.mBlueShift.y);
}

void ParticleEmitter::FromJson(const nlohmann::json& in)
{
    // Values go straight into the live settings, and at() throws on a missing key. A failure
    // halfway therefore leaves the fields read so far changed and the later ones as they were.
    ParticleProperties& p = *mProperties;
    // Both shape keys are required; the second wins.
    p.mEmitterShape = static_cast<EmitterShape>(ReadInteger(in.at("mEmitterShape")));
    p.mEmitterShape = static_cast<EmitterShape>(ReadInteger(in.at("Shape")));
    p.mLineSize = ReadNumber(in.at("LineSize"));
    p.mFilled = in.at("Filled").get<bool>();
    p.mRotation = ReadNumber(in.at("mRotation"));
    p.mOffset = Vec2FromJson(in.at("Offset"));
    p.mMaxActivePart = ReadInteger(in.at("MaxActivePart"));
    p.mEmitRate = ReadInteger(in.at("mEmitRate"));
    p.mUsePhysics = in.at("mUsePhysics").get<bool>();
    p.mAnimProperties = in.at("mAnimProperties").get<bool>();
    p.mAnimPhxProperties = in.at("mAnimPhxProperties").get<bool>();
    p.mAllowRotation = in.at("mAllowRotation").get<bool>();
    // The slashes are unified before the path is used, so loading, lookup and a later save all
    // work with the same spelling.
    p.mTextFile = ForwardSlashes(in.at("mTextFile").get<std::string>());
    ResourceManager& resources = *ResourceManager::GetInstance();
    // Loading comes before the lookup, so that the texture named by the file can be found.
    resources.Load(p.mTextFile);
    p.mTexture = resources.GetTexture(p.mTextFile);
    p.mDrawTexture = in.at("mDrawTexture").get<bool>();
    // The factor indexes are kept as read; drawing falls back to ordinary
    // alpha for one outside the table.
    p.mBlendingFunction = static_cast<BlendFunction>(ReadInteger(in.at("mBlendingFunction")));
    p.mBlendParamDST = static_cast<BlendFactor>(ReadInteger(in.at("mBlendParamDST")));
    p.mBlendParamSRC = static_cast<BlendFactor>(ReadInteger(in.at("mBlendParamSRC")));
    p.mBorderMode = ReadInteger(in.at("mBorderMode"));
    p.mTexSize = Vec2FromJson(in.at("mTexSize"));
    p.mMinTime = ReadNumber(in.at("MinTime"));
    p.mMaxTime = ReadNumber(in.at("MaxTime"));
    p.mDrawTexture = in.at("mDrawTexture").get<bool>();
    p.mBorderMode = ReadInteger(in.at("mBorderMode"));
    p.mInitialLV = Vec2FromJson(in.at("InitialLV"));
    p.mFinalLV = Vec2FromJson(in.at("FinalLV"));
    p.mInitialSc = Vec2FromJson(in.at("InitialSc"));
    p.mFinalSc = Vec2FromJson(in.at("FinalSc"));
    p.mInitialAV = ReadNumber(in.at("InitialAV"));
    p.mFinalAV = ReadNumber(in.at("FinalAV"));
    const nlohmann::json& initial = in.at("InitialColorShift");
    const nlohmann::json& last = in.at("FinalColorShift");
    // Each range pairs one channel of the two objects: an initial r of 0 and a final r of 127.5
    // give the red range (0, 0.5).
    p.mRedShift = {ColorShiftMember(initial, "r"), ColorShiftMember(last, "r")};
    p.mGreenShift = {ColorShiftMember(initial, "g"), ColorShiftMember(last, "g")};
    p.mBlueShift = {ColorShiftMember(initial, "b"), ColorShiftMember(last, "b")};
}

// --- particles ---------------------------------------------------------------

void ParticleEmitter::SpawnParticle(Particle& particle, const ParticleProperties& properties,
                                    const Transform& ownerLocal)
{
    // The particle gets its own copy of the emitter's transform, so moving the emitter later does
    // not drag along particles already in flight.
    particle.mTransform = ownerLocal;
    particle.mAge = 0.0f;
    // With times 1 and 3 and a fraction of 0.5 the particle lives 2 seconds. If the minimum is the
    // larger one, the result still lies between the two.
    particle.mLifetime = Lerp(properties.mMinTime, properties.mMaxTime, RandomFraction());

    // The pointers let one loop fill three separate fields; both arrays must list the channels in
    // the same order, red, green, blue.
    Vec2* const colorRanges[3] = {&particle.mRedRange, &particle.mGreenRange, &particle.mBlueRange};
    const Vec2 shifts[3] = {properties.mRedShift, properties.mGreenShift, properties.mBlueShift};
    for (int c = 0; c < 3; ++c)
    {
        *colorRanges[c] = DrawStartAndEnd(shifts[c]);
        particle.mColorShift[c] = colorRanges[c]->x;
    }
    DrawTrack(particle.mAlpha, properties.mAlphaRange);
    DrawTrack(particle.mBrightness, properties.mBrightnessRange);
    DrawTrack(particle.mSaturation, properties.mSaturationRange);
    DrawTrack(particle.mContrast, properties.mContrastRange);

    Vec2& startVelocity = particle.mStartVelocity;
    // The draws run start x, start y, end x, end y. DrawStartAndEnd would take both values of one
    // axis first, so using it here would change what a given random sequence produces.
    startVelocity.x = Lerp(properties.mInitialLV.x, properties.mFinalLV.x, RandomFraction());
    startVelocity.y = Lerp(properties.mInitialLV.y, properties.mFinalLV.y, RandomFraction());
    particle.mEndVelocity.x = Lerp(startVelocity.x, properties.mFinalLV.x, RandomFraction());
    particle.mEndVelocity.y = Lerp(startVelocity.y, properties.mFinalLV.y, RandomFraction());

    Transform& transform = particle.mTransform;
    // The offset is added as it stands, neither turned nor scaled by the emitter's transform.
    transform.positionX += properties.mOffset.x;
    transform.positionY += properties.mOffset.y;

    // Scale settings are relative to the emitter. At an emitter scale of 2, settings of 0.5 and 1
    // become 1 and 2; a fraction of 0.5 then starts the particle at 1.5, and its end lies between
    // 1.5 and 2.
    const Vec2 initialScale{ownerLocal.scaleX * properties.mInitialSc.x,
                            ownerLocal.scaleY * properties.mInitialSc.y};
    const Vec2 finalScale{ownerLocal.scaleX * properties.mFinalSc.x,
                          ownerLocal.scaleY * properties.mFinalSc.y};
    Vec2& startScale = particle.mStartScale;
    startScale.x = Lerp(initialScale.x, finalScale.x, RandomFraction());
    startScale.y = Lerp(initialScale.y, finalScale.y, RandomFraction());
    particle.mEndScale.x = Lerp(startScale.x, finalScale.x, RandomFraction());
    particle.mEndScale.y = Lerp(startScale.y, finalScale.y, RandomFraction());
    transform.scaleX = startScale.x;
    transform.scaleY = startScale.y;

    DrawTrack(particle.mAngularVelocity, {properties.mInitialAV, properties.mFinalAV});
    // This turns the quad itself. The shape offset below is not rotated, so an emitter's rectangle
    // stays aligned with the axes.
    transform.rotation += properties.mRotation;

    const Vec2 shape = ShapeOffset(properties);
    transform.positionX += shape.x;
    transform.positionY += shape.y;
}

bool ParticleEmitter::StepParticle(Particle& particle, float dt)
{
    // A lifetime of 0 would make t = 0 / 0: such a particle shows its end
    // values once and goes.
    const float t = particle.mLifetime > 0.0f ? particle.mAge / particle.mLifetime : 1.0f;
    // The fraction t comes from the age before this step, so a new particle first shows its start
    // values. With a lifetime of 1 and steps of 0.25 it is shown at t = 0, 0.25, 0.5 and 0.75 and
    // is then over, so t stays below 1 for positive lifetimes.
    particle.mColorShift[0] = Lerp(particle.mRedRange.x, particle.mRedRange.y, t);
    particle.mColorShift[1] = Lerp(particle.mGreenRange.x, particle.mGreenRange.y, t);
    particle.mColorShift[2] = Lerp(particle.mBlueRange.x, particle.mBlueRange.y, t);
    StepTrack(particle.mAlpha, t);
    StepTrack(particle.mBrightness, t);
    StepTrack(particle.mSaturation, t);
    StepTrack(particle.mContrast, t);

    Transform& transform = particle.mTransform;
    particle.mVelocity = {Lerp(particle.mStartVelocity.x, particle.mEndVelocity.x, t),
                          Lerp(particle.mStartVelocity.y, particle.mEndVelocity.y, t)};
    // Position adds up from step to step. In the same example a velocity falling from 4 to 0 gives
    // 4, 3, 2 and 1, a path of 10 * 0.25 = 2.5 units.
    transform.positionX += particle.mVelocity.x * dt;
    transform.positionY += particle.mVelocity.y * dt;
    // Scale is set, not accumulated: the start and end values already include the emitter's scale.
    transform.scaleX = Lerp(particle.mStartScale.x, particle.mEndScale.x, t);
    transform.scaleY = Lerp(particle.mStartScale.y, particle.mEndScale.y, t);

    StepTrack(particle.mAngularVelocity, t);
    // The age moves on after the tracks have used it. The result tells Update to recycle the
    // particle, which holds at once for a lifetime of 0 or less.
    particle.mAge += dt;
    transform.rotation += particle.mAngularVelocity.current * dt;
    return particle.mAge >= particle.mLifetime;
}

void ParticleEmitter::EmitParticles()
{
    // An emitter without an owner or a transform emits from a default one. It is static so that
    // the reference below stays valid.
    static const Transform kNoOwner;
    const Transform& place =
        mOwner != nullptr && mOwner->mTransform != nullptr ? mOwner->mTransform->mLocal : kNoOwner;
    const std::size_t maxActive = Limit(mProperties->mMaxActivePart);
    const std::size_t rate = Limit(mProperties->mEmitRate);
    // The rate counts particles per Update, not per second. With 40 active, a maximum of 50 and a
    // rate of 30, ten are emitted, provided that many are free.
    for (std::size_t emitted = 0;
         !mFreeParticles.empty() && mActiveParticles.size() < maxActive && emitted < rate;
         ++emitted)
    {
        // The particle is filled while still at the front of the free list; the splice then moves
        // that same node to the end of the active list, which keeps older particles ahead of newer
        // ones.
        SpawnParticle(*mFreeParticles.front(), *mProperties, place);
        mActiveParticles.splice(mActiveParticles.end(), mFreeParticles, mFreeParticles.begin());
    }
}

void ParticleEmitter::Update()
{
    // Emission comes first, so new particles are stepped and drawn in the same frame.
    EmitParticles();
    const float dt = static_cast<float>(FrameRateController::GetInstance()->mDeltaTime);
    GraphicsManager& graphics = *GraphicsManager::GetInstance();
    // Without a texture to draw or a GL context the particles still age and move; just the drawing
    // is left out.
    const bool draw = mProperties->mDrawTexture && GLContextReady();
    // Inside a camera pass the state cache knows what GL holds; outside one
    // (a test, a tool) anything may have been set behind it.
    if (draw && !graphics.mInPass)
        graphics.mGLState.Forget();
    for (auto it = mActiveParticles.begin(); it != mActiveParticles.end();)
    {
        // The loop iterator moves on before the particle may be spliced away. Left on that node,
        // it would go on walking through the free list.
        const auto particle = it++;
        const bool over = StepParticle(**particle, dt);
        // Drawing comes before recycling, so a particle in its last step is still seen. For a
        // lifetime of 0 this is its single appearance.
        if (draw)
            DrawParticle(**particle);
        if (over)
            mFreeParticles.splice(mFreeParticles.end(), mActiveParticles, particle);
    }
    if (draw)
        CHECK_GL_ERROR();
}

void ParticleEmitter::DrawParticle(const Particle& particle) const
{
    GraphicsManager& graphics = *GraphicsManager::GetInstance();
    GLStateCache& state = graphics.mGLState;
    const ParticleProperties& p = *mProperties;
    state.SetBlend(BlendEquationFor(static_cast<int>(p.mBlendingFunction)),
                   FactorOr(p.mBlendParamSRC, GL_SRC_ALPHA),
                   FactorOr(p.mBlendParamDST, GL_ONE_MINUS_SRC_ALPHA));
    const IShader& shader = graphics.mQuadShader;
    // The program is made current before any uniform is set, since glUniform calls act on the
    // program in use.
    state.UseProgram(shader);
    state.BindVertexArray(graphics.mQuadVAO);
    if (const Texture* texture = TextureOf(p.mTexture))
    {
        state.BindTexture(*texture, p.mBorderMode, 0);
        state.SetInt(shader, "tex", 0);
    }
    // Particles of one emitter mostly share their look (the ranges are often
    // flat): the cache then sends it once.
    state.SetLook(shader, {p.mTexSize,
                           particle.mBrightness.current,
                           particle.mSaturation.current,
                           particle.mContrast.current,
                           {particle.mColorShift[0], particle.mColorShift[1],
                            particle.mColorShift[2], particle.mAlpha.current}});
    // The particle's 2D transform becomes a column-major 4x4 matrix, which is the layout GL
    // expects, hence GL_FALSE for transpose.
    const Mat4 model = WidenToMat4(ModelMatrix(particle.mTransform.As2D()));
    glUniformMatrix4fv(state.ModelLocation(shader.mProgram), 1, GL_FALSE, model.m.data());
    // Six vertices make the two triangles of the shared quad.
    glDrawArrays(GL_TRIANGLES, 0, 6);
    CHECK_GL_DRAW_ERROR();
}

// --- editor panel --------------------------------------------------------------

namespace
{
// The position of a label is the number stored in the setting, here and in the button tables
// below. The order must follow the enum values, or a click would choose something other than its
// label says.
constexpr const char* kShapeLabels[] = {"Point", "Line", "Rect", "Circle"};
constexpr const char* kFunctionButtons[] = {"Add", "Substract", "Reverse"};
constexpr const char* kFactorButtons[] = {
    "One",       "Zero",          "SRC Color",     "DST Color",     "SRC Alpha",
    "DST Alpha", "INV SRC Color", "INV DST Color", "INV SRC Alpha", "INV DST Alpha"};
constexpr const char* kBorderButtons[] = {"Repeat", "Mirror Repeat", "Clamp Edge", "Clamp Border"};
constexpr int kMaxParticleField = static_cast<int>(ParticleEmitter::kPoolSize);

// The filter of the emitter panels' two picture combos, kept across frames.
ImGuiTextFilter& TextureFilter()
{
    // One filter serves every emitter's panel, so text typed in one also narrows the lists of the
    // others.
    static ImGuiTextFilter filter;
    return filter;
}

const char* ShapeLabel(EmitterShape shape)
{
    // FromJson keeps any integer as a shape, so the index is checked before it reaches the table.
    const int index = static_cast<int>(shape);
    return index >= 0 && index < static_cast<int>(std::size(kShapeLabels)) ? kShapeLabels[index]
                                                                           : "";
}

// The factor label shown after the colon, as the buttons name it; values
// outside the table act as ordinary alpha and show no label.
const char* FactorText(BlendFactor factor)
{
    return BlendFactorLabel(static_cast<int>(factor));
}
} // namespace

void ParticleEmitter::Inspect()
{
    if (PanelHeader("ParticleEmitter", "Remove ParticleEmitter"))
    {
        // The emitter has just been removed and shut down, so the rest of the panel must not run
        // on it.
        RemoveRecordedAndShutDown(*this);
        return;
    }
    // ImGui lays out widgets in the order they are submitted, so the order of these calls is the
    // order on screen.
    InspectShape();
    InspectEmission();
    InspectRanges();
    InspectBlending();
    InspectTexture();
    InspectMotion();
}

void ParticleEmitter::InspectShape()
{
    ParticleProperties& p = *mProperties;
    ImGui::Text("Emitter Shape: %s", ShapeLabel(p.mEmitterShape));
    ImGui::SameLine();
    // A negative result means nothing was chosen in this frame, and the shape stays as it is.
    if (const int chosen = ChoiceNode("Select Shape", kShapeLabels); chosen >= 0)
        p.mEmitterShape = static_cast<EmitterShape>(chosen);
    // Living particles keep the values they were emitted with; clearing them lets changed settings
    // show without waiting for the old ones to expire.
    if (ImGui::Button("Reset"))
        Reset();
    // The shape is tested after the choice above, so a new shape shows its own size fields in the
    // same frame. A point has none.
    if (p.mEmitterShape == EmitterShape::Line)
        FiniteInputFloat("Line Size", p.mLineSize, 0.02f, 0.0f, "%.3f");
    else if (p.mEmitterShape == EmitterShape::Rect || p.mEmitterShape == EmitterShape::Circle)
    {
        ImGui::Checkbox("Fill", &p.mFilled);
        FiniteInputVec2("Emitter Size", p.mEmitterSize, "%.3f");
    }
}

void ParticleEmitter::InspectEmission()
{
    ParticleProperties& p = *mProperties;
    FiniteInputFloat("Rotation", p.mRotation, 0.02f, 0.0f, "%.3f");
    FiniteInputVec2("Emitter Offset", p.mOffset, "%.3f");
    // The bounds apply to dragging. ImGui also accepts typed values outside them, and a negative
    // one then counts as no limit in Limit.
    ImGui::DragInt("Max Active Particles", &p.mMaxActivePart, 1.0f, 0, kMaxParticleField, "%d");
    ImGui::DragInt("Emit rate", &p.mEmitRate, 1.0f, 0, kMaxParticleField, "%d");
    ImGui::Checkbox("Use Physics", &p.mUsePhysics);
    ImGui::Checkbox("Animate Properties", &p.mAnimProperties);
    ImGui::Checkbox("Animate Physics Properties", &p.mAnimPhxProperties);
    ImGui::Checkbox("Allow rotation", &p.mAllowRotation);
}

void ParticleEmitter::InspectRanges()
{
    ParticleProperties& p = *mProperties;
    // The fields edit fractions, not the scale of 255 used in files. Equal initial and final
    // values give all new particles the same constant shift.
    FiniteInputFloat("Initial red-shift value", p.mRedShift.x, 0.01f, 0.0f, "%.1f");
    FiniteInputFloat("Final red-shift value", p.mRedShift.y, 0.01f, 0.0f, "%.1f");
    FiniteInputFloat("Initial green-shift value", p.mGreenShift.x, 0.01f, 0.0f, "%.1f");
    FiniteInputFloat("Final green-shift value", p.mGreenShift.y, 0.01f, 0.0f, "%.1f");
    FiniteInputFloat("Initial blue-shift value", p.mBlueShift.x, 0.01f, 0.0f, "%.1f");
    FiniteInputFloat("Final blue-shift value", p.mBlueShift.y, 0.01f, 0.0f, "%.1f");
    FiniteInputFloat("Initial Alpha value", p.mAlphaRange.x, 0.01f, 0.0f, "%.1f");
    FiniteInputFloat("Final Alpha value", p.mAlphaRange.y, 0.01f, 0.0f, "%.1f");
    FiniteInputFloat("Initial Brightness value", p.mBrightnessRange.x, 0.01f, 0.0f, "%.1f");
    FiniteInputFloat("Final Brightness value", p.mBrightnessRange.y, 0.01f, 0.0f, "%.1f");
    FiniteInputFloat("Initial Saturation value", p.mSaturationRange.x, 0.01f, 0.0f, "%.1f");
    FiniteInputFloat("Final Saturation value", p.mSaturationRange.y, 0.01f, 0.0f, "%.1f");
    FiniteInputFloat("Initial Contrast value", p.mContrastRange.x, 0.01f, 0.0f, "%.1f");
    FiniteInputFloat("Final Contrast value", p.mContrastRange.y, 0.01f, 0.0f, "%.1f");
}

void ParticleEmitter::InspectBlending()
{
    ParticleProperties& p = *mProperties;
    ImGui::Text("Blending Function: %s", BlendFunctionLabel(static_cast<int>(p.mBlendingFunction)));
    // The choice is stored as the enum value directly and takes effect at the next draw, for
    // particles already alive too.
    if (const int chosen = ChoiceNode("Select Function", kFunctionButtons); chosen >= 0)
        p.mBlendingFunction = static_cast<BlendFunction>(chosen);
    ImGui::Text("Source blending parameter:      %s", FactorText(p.mBlendParamSRC));
    if (const int chosen = ChoiceNode("Select src parameter", kFactorButtons); chosen >= 0)
        p.mBlendParamSRC = static_cast<BlendFactor>(chosen);
    ImGui::Text("Destination blending parameter: %s", FactorText(p.mBlendParamDST));
    if (const int chosen = ChoiceNode("Select dst parameter", kFactorButtons); chosen >= 0)
        p.mBlendParamDST = static_cast<BlendFactor>(chosen);
}

void ParticleEmitter::InspectTexture()
{
    ParticleProperties& p = *mProperties;
    ImGuiTextFilter& filter = TextureFilter();
    // The folder and the filter chosen here narrow the texture list that follows.
    SubFolderCombo(p.mTextureFolder, filter);
    if (const auto chosen = TextureCombo("Texture", p.mTextFile, p.mTextureFolder, filter))
    {
        // The name and the texture change together, so a save writes the file that is being drawn.
        p.mTextFile = *chosen;
        p.mTexture = ResourceManager::GetInstance()->GetTexture(p.mTextFile);
    }
    ImGui::Checkbox("Draw Texture", &p.mDrawTexture);
    ImGui::Text("Border Mode: %s", BorderModeLabel(p.mBorderMode));
    // The border mode is a plain integer, so the button's position is stored without a cast.
    if (const int chosen = ChoiceNode("Select Mode", kBorderButtons); chosen >= 0)
        p.mBorderMode = chosen;
}

void ParticleEmitter::InspectMotion()
{
    ParticleProperties& p = *mProperties;
    // The texture size applies to living particles at the next draw, while the times, velocities
    // and scales below are drawn at emission and reach just the particles emitted afterwards.
    FiniteInputVec2("Texture Size", p.mTexSize, "%.0f");
    FiniteInputFloat("Min Time", p.mMinTime, 0.0f, 0.0f, "%.3f");
    FiniteInputFloat("Max Time", p.mMaxTime, 0.0f, 0.0f, "%.3f");
    FiniteInputVec2("Initial Linear Velocity", p.mInitialLV, "%.3f");
    FiniteInputVec2("Final Linear Velocity", p.mFinalLV, "%.3f");
    FiniteInputVec2("Initial Scale", p.mInitialSc, "%.3f");
    FiniteInputVec2("Final Scale", p.mFinalSc, "%.3f");
    FiniteInputFloat("Initial Angular Velocity", p.mInitialAV, 0.0f, 0.0f, "%.3f");
    FiniteInputFloat("Final Angular Velocity", p.mFinalAV, 0.0f, 0.0f, "%.3f");
}
