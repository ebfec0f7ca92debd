#include "Sounds.h"

#include "Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
constexpr float kRate = static_cast<float>(kSoundRate);

std::vector<float> Silence(float seconds)
{
    return std::vector<float>(static_cast<std::size_t>(seconds * kRate), 0.0f);
}

float TimeOf(std::size_t i)
{
    return static_cast<float>(i) / kRate;
}

// Scales the sound so its loudest sample reaches `peak`.
void Normalise(std::vector<float>& samples, float peak)
{
    float loudest = 0.0f;
    for (float s : samples)
        loudest = std::max(loudest, std::fabs(s));
    if (loudest > 0.0f)
        for (float& s : samples)
            s *= peak / loudest;
}

// A bright tick: a 2 kHz ping and a breath of noise, over in 40 ms.
std::vector<float> Click()
{
    std::vector<float> out = Silence(0.04f);
    Noise noise;
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const float t = TimeOf(i);
        out[i] = Attack(t, 0.0005f) * (std::sin(2.0f * kPi * 2000.0f * t) * Decay(t, 0.008f) +
                                       0.3f * noise.Next() * Decay(t, 0.002f));
    }
    Normalise(out, 0.8f);
    return out;
}

// A soft thud: low-passed noise over a falling 90 Hz body.
std::vector<float> Step()
{
    std::vector<float> out = Silence(0.15f);
    Noise noise;
    LowPass filter;
    float phase = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const float t = TimeOf(i);
        phase += 2.0f * kPi * (90.0f - 150.0f * t) / kRate;
        const float scuff = filter.Filter(noise.Next(), 900.0f, kRate) * Decay(t, 0.03f);
        out[i] = Attack(t, 0.002f) * (0.8f * std::sin(phase) * Decay(t, 0.04f) + 2.0f * scuff);
    }
    Normalise(out, 0.8f);
    return out;
}

// A springy rise from 220 to 660 Hz.
std::vector<float> Jump()
{
    std::vector<float> out = Silence(0.25f);
    float phase = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const float t = TimeOf(i);
        phase += 2.0f * kPi * (220.0f + 1760.0f * t) / kRate;
        const float tone = std::sin(phase) + 0.3f * std::sin(2.0f * phase);
        out[i] = Attack(t, 0.005f) * tone * Decay(t, 0.08f);
    }
    Normalise(out, 0.7f);
    return out;
}

// Air pushed aside: noise through a filter that opens and closes as the
// whoosh swells and fades.
std::vector<float> ArmWhoosh()
{
    std::vector<float> out = Silence(0.4f);
    Noise noise;
    LowPass low;
    LowPass lower;
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const float t = TimeOf(i);
        const float swell = std::sin(kPi * t / 0.4f);
        const float cutoff = 300.0f + 2500.0f * swell;
        // Two low-passes, their difference a band around the cutoff.
        const float n = noise.Next();
        const float band = low.Filter(n, cutoff, kRate) - lower.Filter(n, cutoff * 0.3f, kRate);
        out[i] = band * swell * swell;
    }
    Normalise(out, 0.7f);
    return out;
}

// Ceramic cracking: a few ringing shards struck one after another, each with
// a burst of noise.
std::vector<float> JarBreak()
{
    std::vector<float> out = Silence(0.5f);
    struct Shard
    {
        float start;     // seconds
        float frequency; // Hz
        float ring;      // decay time, seconds
    };
    constexpr std::array<Shard, 5> kShards{{{0.00f, 1870.0f, 0.08f},
                                            {0.02f, 2630.0f, 0.06f},
                                            {0.05f, 3410.0f, 0.05f},
                                            {0.11f, 1490.0f, 0.09f},
                                            {0.19f, 2950.0f, 0.05f}}};
    Noise noise;
    LowPass body;
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const float t = TimeOf(i);
        float sum = 0.0f;
        for (const Shard& shard : kShards)
        {
            if (t < shard.start)
                continue;
            const float local = t - shard.start;
            sum += std::sin(2.0f * kPi * shard.frequency * local) * Decay(local, shard.ring) +
                   0.6f * noise.Next() * Decay(local, 0.01f);
        }
        // The pot's low body under the first blow.
        sum += 3.0f * body.Filter(noise.Next(), 400.0f, kRate) * Decay(t, 0.05f);
        out[i] = Attack(t, 0.001f) * sum;
    }
    Normalise(out, 0.8f);
    return out;
}

// Adds one plucked note (a soft triangle with a fifth) at `start`; the note
// has died away before the loop's end, so the loop repeats without a seam.
void Pluck(std::vector<float>& out, float start, float length, float frequency, float level)
{
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(length * kRate);
    for (std::size_t k = 0; k < count && first + k < out.size(); ++k)
    {
        const float t = TimeOf(k);
        const float triangle = 2.0f / kPi * std::asin(std::sin(2.0f * kPi * frequency * t));
        const float fifth = std::sin(2.0f * kPi * frequency * 1.5f * t);
        const float release = std::min(1.0f, (length - t) / 0.02f); // ends at exactly 0
        out[first + k] += level * Attack(t, 0.004f) * release * Decay(t, length * 0.4f) *
                          (triangle + 0.25f * fifth);
    }
}

// Four bars of an A minor arpeggio over a bass, 2 s, looping.
std::vector<float> MusicLoop()
{
    constexpr float kBeat = 0.125f; // sixteenths at 120 beats per minute
    std::vector<float> out = Silence(2.0f);
    constexpr std::array<float, 4> kBass{110.0f, 87.31f, 65.41f, 98.0f}; // A2 F2 C2 G2
    constexpr std::array<std::array<float, 4>, 4> kChords{{{220.0f, 261.63f, 329.63f, 440.0f},
                                                           {174.61f, 220.0f, 261.63f, 349.23f},
                                                           {196.0f, 261.63f, 329.63f, 392.0f},
                                                           {196.0f, 246.94f, 293.66f, 392.0f}}};
    for (std::size_t bar = 0; bar < kChords.size(); ++bar)
    {
        const float barStart = static_cast<float>(bar) * 4.0f * kBeat;
        Pluck(out, barStart, 4.0f * kBeat, kBass[bar], 0.5f);
        for (std::size_t note = 0; note < 4; ++note)
            Pluck(out, barStart + static_cast<float>(note) * kBeat, kBeat, kChords[bar][note],
                  0.3f);
    }
    Normalise(out, 0.8f);
    return out;
}
} // namespace

std::vector<SoundFile> AllSounds()
{
    return {{"Click.ogg", Click()},       {"Step.ogg", Step()},
            {"Jump.ogg", Jump()},         {"ArmWhoosh.ogg", ArmWhoosh()},
            {"JarBreak.ogg", JarBreak()}, {"MusicLoop.ogg", MusicLoop()}};
}
