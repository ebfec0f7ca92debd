#pragma once
#include "basictypes/Vec2.h"
#include "resourcemanager/TResource.h"

#include <string>

class Texture;

// Where a particle starts around the emitter's place. Values read from a
// file may lie outside the list; they add no offset, as Point does.
enum class EmitterShape : int
{
    Point = 0,  // the place itself
    Line = 1,   // a square of side mLineSize
    Rect = 2,   // mEmitterSize, its area or its outline
    Circle = 3, // the ellipse in mEmitterSize, its area or its outline
};

// The blend equation; other values leave the equation as it was.
enum class BlendFunction : int
{
    Add = 0,
    Subtract = 1,
    ReverseSubtract = 2,
};

// A blend factor, source or destination; other values fall back to ordinary
// alpha (SRC_ALPHA as source, ONE_MINUS_SRC_ALPHA as destination).
enum class BlendFactor : int
{
    One = 0,
    Zero = 1,
    SrcColor = 2,
    DstColor = 3,
    SrcAlpha = 4,
    DstAlpha = 5,
    OneMinusSrcColor = 6,
    OneMinusDstColor = 7,
    OneMinusSrcAlpha = 8,
    OneMinusDstAlpha = 9,
};

// The settings of a particle emitter. Ranges are pairs whose x is the
// initial (or lower) value and y the final (or upper) one; each particle
// draws its own values between them.
struct ParticleProperties
{
    EmitterShape mEmitterShape = EmitterShape::Point;
    float mLineSize = 1.0f;    // side of the Line shape's square
    bool mFilled = false;      // Rect and Circle: the area (true) or the outline
    Vec2 mEmitterSize{1, 1};   // width and height of Rect and Circle; not saved
    float mRotation = 0.0f;    // radians added to each particle's start rotation
    Vec2 mOffset;              // added to each particle's start position
    int mMaxActivePart = 1000; // most alive at once; compared unsigned (negative: no limit)
    int mEmitRate = 1;         // emitted per Update; compared unsigned (negative: no limit)
    // Stored and edited only; they change nothing.
    bool mUsePhysics = true;
    bool mAnimProperties = true;
    bool mAnimPhxProperties = true;
    bool mAllowRotation = true;
    std::string mTextFile = "Data/Sprites/Dados.png"; // the particle image
    TResource<Texture>* mTexture = nullptr;      // mTextFile's resource; null: no texture bound
    std::string mTextureFolder = "Data/Sprites"; // what the editor's texture list shows
    bool mDrawTexture = true;                    // particles are drawn only when set
    int mBorderMode = 0;                         // wrap mode 0..3 (Texture::Bind)
    Vec2 mTexSize{1, 1};                         // "TexSize"
    BlendFunction mBlendingFunction = BlendFunction::Add;
    BlendFactor mBlendParamSRC = BlendFactor::SrcAlpha;
    BlendFactor mBlendParamDST = BlendFactor::OneMinusSrcAlpha;
    float mMinTime = 2.0f; // lifetime range, seconds
    float mMaxTime = 2.0f;
    Vec2 mRedShift; // colour shift ranges, each about -1 to 1
    Vec2 mGreenShift;
    Vec2 mBlueShift;
    Vec2 mAlphaRange{1, 1};    // not saved
    Vec2 mBrightnessRange;     // not saved
    Vec2 mSaturationRange;     // not saved; 0 draws grey (0.5 would leave colours)
    Vec2 mContrastRange{1, 1}; // not saved
    Vec2 mInitialLV;           // velocity range, world units per second
    Vec2 mFinalLV;
    Vec2 mInitialSc{1, 1}; // scale range, factors on the emitter's scale
    Vec2 mFinalSc{1, 1};
    float mInitialAV = 0.0f; // angular velocity range, radians per second
    float mFinalAV = 0.0f;
};
