#pragma once
#include "core/IComp.h"
#include "graphics/Particle.h"
#include "graphics/ParticleProperties.h"

#include <cstddef>
#include <list>
#include <memory>
#include <vector>

class ZGameObject;

// Emits textured quads from its owner's place and moves each from its start
// to its end values over its lifetime. The renderer calls Update once per
// camera pass of the owner's space, after the space's sprites, so particles
// also move while the game is paused and in the editor, and twice per frame
// in a space that two cameras see.
class ParticleEmitter : public IComp
{
public:
    ZENTRIK_TYPE(ParticleEmitter, IComp)

    // Particles made by each Initialize; "MaxActivePart" cannot go past them.
    static constexpr std::size_t kPoolSize = 1000;

    // The default properties; the texture is the default picture's resource
    // when that is loaded already (FromJson loads its own).
    ParticleEmitter();
    // An emitter freed without Shutdown leaves its space's list.
    ~ParticleEmitter() override;
    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;

    // Joins its space's emitter list, then makes kPoolSize free particles.
    void Initialize() override;
    // Emits, moves and draws (the Quad program, with the view set by the
    // frame). Without a GL context nothing is drawn; the rest still runs.
    void Update() override;
    // Reset, releases the particles and leaves the emitter list.
    void Shutdown() override;
    std::unique_ptr<IComp> Clone() const override { return nullptr; }
    // The saved properties; colour shifts as {"r", "g", "b"} times 255.
    void ToJson(nlohmann::json& out) const override;
    // The same keys, all required: numbers or booleans for numbers, booleans
    // for flags (otherwise the JSON library's type error 302). Loads
    // "mTextFile" and takes its texture.
    void FromJson(const nlohmann::json& in) override;
    // The editor panel over the properties.
    void Inspect() override;

    // Every active particle goes back to the end of the free list: they all
    // vanish at once.
    void Reset();

    // A particle's start: the owner's local transform, then every random
    // value drawn from the generator in a fixed order (lifetime, colour
    // shifts, alpha, brightness, saturation, contrast, velocity, scale,
    // angular velocity, then the shape's offset).
    static void SpawnParticle(Particle& particle, const ParticleProperties& properties,
                              const Transform& ownerLocal);
    // One step of `dt` seconds at t = age / lifetime (the age before the
    // step; t = 1 for a lifetime of 0 or less). True when the lifetime is
    // over.
    static bool StepParticle(Particle& particle, float dt);

    std::list<Particle*> mFreeParticles;   // ready to be emitted, first one next
    std::list<Particle*> mActiveParticles; // alive, in emission order
    std::unique_ptr<ParticleProperties> mProperties;

    // The space whose emitter list holds this emitter, kept by the renderer
    // so the emitter leaves that list even after its owner moved.
    const ZGameObject* mListedSpace = nullptr;
    bool mListed = false;

private:
    // The parts of the panel, top to bottom.
    void InspectShape();
    void InspectEmission();
    void InspectRanges();
    void InspectBlending();
    void InspectTexture();
    void InspectMotion();
    // Spawns free particles until the pool, "MaxActivePart" or "mEmitRate"
    // stops it.
    void EmitParticles();
    // One quad with the blend state, picture and look of `particle`, through
    // the renderer's state cache.
    void DrawParticle(const Particle& particle) const;

    // What the two lists point to, kPoolSize per Initialize.
    std::vector<std::unique_ptr<Particle[]>> mParticleBlocks;
};
