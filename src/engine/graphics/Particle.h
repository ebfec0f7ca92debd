#pragma once
#include "basictypes/Vec2.h"
#include "core/TransformComp.h"

// One quad of a particle emitter. It draws its start and end values when it
// is emitted and moves from the one to the other as it ages; a new particle
// sits at (0, 0) at scale (1, 1), with everything else 0.
struct Particle
{
    // A value that moves from start to end over the lifetime.
    struct Track
    {
        float current = 0.0f;
        float start = 0.0f;
        float end = 0.0f;
    };

    Transform mTransform;      // where and how large the quad is drawn
    float mAge = 0.0f;         // seconds alive
    float mLifetime = 0.0f;    // seconds to live; 0 or less: one draw at the end values
    float mColorShift[3] = {}; // current r, g, b shift
    Vec2 mRedRange;            // start, end
    Vec2 mGreenRange;          // start, end
    Vec2 mBlueRange;           // start, end
    Track mAlpha;              // fourth component of "ColorShift"
    Track mBrightness;         // "Brightness"
    Track mSaturation;         // "Saturation"
    Track mContrast;           // "Contrast"
    Vec2 mVelocity;            // world units per second
    Vec2 mStartVelocity;
    Vec2 mEndVelocity;
    Vec2 mStartScale; // absolute scale, the emitter's included
    Vec2 mEndScale;
    Track mAngularVelocity; // radians per second
};
