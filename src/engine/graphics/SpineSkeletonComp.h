#pragma once
#include "graphics/Renderable.h"
#include "graphics/SpineData.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>

class IShader;
class Model;
class Texture;
class TransformComp;

namespace spine
{
class Animation;
class AnimationState;
class Bone;
class Skeleton;
class Slot;
} // namespace spine

// Draws a skeletal animation (an atlas and a JSON export) under its owner's
// transform, advancing it on every camera pass that draws its space. Scripts
// drive it through `mAnimationState` and `mSkeleton`.
class SpineSkeletonComp : public Renderable
{
public:
    ZENTRIK_TYPE(SpineSkeletonComp, Renderable)

    // Holds the default export (the character) and its skeleton from the start.
    SpineSkeletonComp();
    ~SpineSkeletonComp() override;

    // Registers for drawing and makes the batch and the component's program.
    void Initialize() override;
    // Advances the animation by the frame time; nothing while paused.
    void Update() override;
    void ToJson(nlohmann::json& out) const override;
    void FromJson(const nlohmann::json& in) override;
    // The editor panel: the flags, the export folder and the animation.
    void Inspect() override;
    // Advances, then draws every attachment in draw order, one draw call per
    // run of attachments on one atlas page.
    void Render() override;
    // Leaves the render list (the editor's remove button).
    virtual void Unregister();

    // The default export when `mPath` is empty, else `mPath` + ".atlas" and
    // ".json". Drops the skeleton and state of the old export: CreateSkeleton
    // must follow.
    void LoadData();
    // A new skeleton and animation state on `mSpineData`; track 0 plays the
    // first animation, looping, and the first skin is set. Without skeleton
    // data both are built on an empty skeleton: they hold nothing, draw
    // nothing and answer every lookup with null.
    void CreateSkeleton();
    // Uploads and draws the batch with `texture` (or none) bound.
    void FlushBatch(Texture* texture);

    // Null-safe lookups for scripts; null when the export lacks the name.
    spine::Animation* FindAnimation(const std::string& name) const;
    spine::Bone* FindBone(const std::string& name) const;
    // Skeleton data present (the export loaded).
    bool HasSkeletonData() const;

    std::unique_ptr<spine::Skeleton> mSkeleton;
    std::unique_ptr<spine::AnimationState> mAnimationState;
    std::unique_ptr<SpineData> mSpineData;
    std::unique_ptr<Model> mBatch;
    TransformComp* mTransformComp = nullptr;
    bool mFlipX = false;
    int mFlip = 1; // horizontal sign: -1 faces left
    bool mPaused = false;
    std::string mAnimName;
    std::string mPath;
    std::string mLoadedPath;
    std::unique_ptr<IShader> mShader;
    float mOffsetY = 0.0f;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;

    // Draw calls of the last Render (profiling and tests).
    std::size_t mFlushCount = 0;

private:
    // The panel's two combos.
    void InspectSpinePath();
    void InspectAnimationChoice();
    // Loads the export "base.atlas" and "base.json" chosen in the panel.
    void LoadChosenExport(const std::string& base);
    void AppendRegion(spine::Slot& slot, const std::array<float, 4>& color);
    void AppendMesh(spine::Slot& slot, const std::array<float, 4>& color);
    // Flushes first when the attachment's page differs from the batch's.
    void SwitchTexture(Texture* texture);
    // Room for `count` more vertices within the 16-bit index range.
    void ReserveVertices(std::size_t count);
    Texture* mBatchTexture = nullptr;
};

// The export every new skeleton component shows.
inline constexpr const char* kDefaultSkeletonAtlas =
    "Data\\Spine\\character\\export\\character.atlas";
inline constexpr const char* kDefaultSkeletonJson =
    "Data\\Spine\\character\\export\\character.json";
