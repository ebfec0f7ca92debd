// A jar that breaks in view: its noise source writes (0, 0) into the jar's
// local position, and the frame's draw of the noise skeleton puts the world
// position back, so a jar directly in its space stays where it stood.
#include "FrameTest.h"

#include "core/Space.h"
#include "core/TransformComp.h"
#include "core/WorldQueries.h"
#include "core/ZGameObject.h"
#include "game/GameplaySound.h"
#include "game/VasijaComp.h"
#include "graphics/Camera.h"
#include "graphics/Renderable.h"
#include "graphics/SpineSkeletonComp.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class JarGL : public FrameTest
{
};

TEST_F(JarGL, ABrokenJarIsDrawnWhereItStood)
{
    ZGameObject* space = NewSpace("Main");
    ZGameObject* view = ChildOf(space, "Camera");
    auto* camera = static_cast<Camera*>(view->AddComponent(std::make_unique<Camera>()));
    camera->mViewRect = {32.0f, 18.0f};

    ZGameObject* jar = ChildOf(space, "Jar");
    Transform& local = jar->mTransform->mLocal;
    local.positionX = 3.0f;
    local.positionY = -2.0f;
    local.scaleX = 1.6f;
    local.scaleY = 1.8f;
    jar->UpdateWorldTransform();

    SpineSkeletonComp* skeleton = nullptr;
    VasijaComp* vasija = nullptr;
    {
        // The shipped pictures, noise export, shaders and breaking sound.
        const ScopedWorkingDirectory inData(DataRoot());
        jar->AddComponent(std::make_unique<Renderable>("Data/Sprites/Jar.png", 0.016, 8));
        auto noiseSkeleton = std::make_unique<SpineSkeletonComp>();
        noiseSkeleton->FromJson({{"AnimName", "animation"},
                                 {"Path", "Data/Spine/noise/export/noise"},
                                 {"active", false},
                                 {"flip", 1},
                                 {"loop", false}});
        skeleton = static_cast<SpineSkeletonComp*>(jar->AddComponent(std::move(noiseSkeleton)));
        jar->AddComponent(std::make_unique<GameplaySound>());
        vasija = static_cast<VasijaComp*>(jar->AddComponent(std::make_unique<VasijaComp>()));
        ASSERT_TRUE(skeleton->HasSkeletonData());
        vasija->Break();
    }
    ASSERT_TRUE(vasija->Broken);
    ASSERT_EQ(local.positionX, 0.0f);

    // The frame loop draws right after the step in which the jar broke, and
    // updates the world transforms only after the draw.
    Graphics().RenderFrame();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_GE(skeleton->mFlushCount, 1u) << "the noise was not drawn";
    UpdateAllTransforms();

    const Transform& world = jar->mTransform->mWorld;
    EXPECT_EQ(world.positionX, 3.0f);
    EXPECT_EQ(world.positionY, -2.0f);
    EXPECT_EQ(local.positionX, 3.0f);
    EXPECT_EQ(local.positionY, -2.0f);
}
} // namespace
