// A door is only a marker: the enemies find it by its component's name.
#include "game/Door.h"

#include "core/WorldQueries.h"
#include "factory/Factory.h"
#include "game/AnimatorMGR.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using DoorTest = WorldFixture;

// The door is made by name through the factory and added to an object; being added is enough to
// put it in the ticked list.
TEST_F(DoorTest, ADoorJoinsTheScriptsWithOneEmptyMachineAndPrintsNothing)
{
    RegisterCreator<Door>(*Factory::GetInstance());
    Space* space = NewSpace("Main");
    ZGameObject* object = ChildOf(space, "Door");
    auto* door =
        static_cast<Door*>(object->AddComponent(Factory::GetInstance()->CreateComponent("Door")));
    ASSERT_NE(door, nullptr);
    const auto& ticked = AnimatorMGR::GetInstance()->mTickedList;
    EXPECT_NE(std::find(ticked.begin(), ticked.end(), door), ticked.end());
    ASSERT_EQ(door->mStateMachines.size(), 1u);
    EXPECT_TRUE(door->mStateMachines.front().mStates.empty());

    // Output is captured around one real update, so the machine without states is also shown to be
    // stepped without trouble.
    testing::internal::CaptureStdout();
    AnimatorMGR::GetInstance()->Update();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // Comparing the whole list proves that the search finds this object once and nothing else.
    EXPECT_EQ(FindAllWithComponent("Door"), std::vector<ZGameObject*>{object});
}
