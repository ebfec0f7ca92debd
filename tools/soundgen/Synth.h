#pragma once
// The few building blocks the sounds are made of. Everything is
// deterministic: the same build writes the same samples.
#include <cmath>
#include <cstdint>

constexpr float kPi = 3.14159265f;

// White noise in -1..1 from a fixed-seed linear congruential generator.
class Noise
{
public:
    float Next()
    {
        mState = mState * 1664525u + 1013904223u;
        return static_cast<float>(mState >> 8) / 8388607.5f - 1.0f;
    }

private:
    std::uint32_t mState = 12345u;
};

// One-pole low-pass filter; `cutoff` in Hz may change every sample.
class LowPass
{
public:
    float Filter(float in, float cutoff, float sampleRate)
    {
        const float a = 1.0f - std::exp(-2.0f * kPi * cutoff / sampleRate);
        mState += a * (in - mState);
        return mState;
    }

private:
    float mState = 0.0f;
};

// Exponential decay: 1 at t = 0, 1/e after `time` seconds.
inline float Decay(float t, float time)
{
    return std::exp(-t / time);
}

// A short linear rise over `time` seconds, so no sound starts with a click.
inline float Attack(float t, float time)
{
    return t >= time ? 1.0f : t / time;
}
