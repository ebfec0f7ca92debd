// The scripts that only tag their objects: floors, crunchy floors and the
// altar. Each tag goes on once, and only the crunchy floor and the altar join
// the script manager's ticked list.
#include "game/AltarComp.h"
#include "game/CrunchyFloor.h"
#include "game/FloorComp.h"

#include "core/ZGameObject.h"
#include "factory/Factory.h"
#include "game/AnimatorMGR.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{
struct TagScriptCase
{
    const char* type;
    std::vector<std::string> tags; // what the script adds, in order
    bool ticked;                   // joins AnimatorMGR's ticked list
};

std::ostream& operator<<(std::ostream& out, const TagScriptCase& c)
{
    return out << c.type;
}

class TagScriptTest : public WorldFixture, public ::testing::WithParamInterface<TagScriptCase>
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        Factory& factory = *Factory::GetInstance();
        RegisterCreator<FloorComp>(factory);
        RegisterCreator<CrunchyFloor>(factory);
        RegisterCreator<AltarComp>(factory);
    }

    static bool Ticked(const IComp* script)
    {
        const std::list<Animator*>& list = AnimatorMGR::GetInstance()->mTickedList;
        return std::find(list.begin(), list.end(), script) != list.end();
    }
};

TEST_P(TagScriptTest, TheScriptTagsItsObjectOnce)
{
    const TagScriptCase& c = GetParam();
    ZGameObject* object = ChildOf(NewSpace("Main"), "Tagged");
    // Already carrying the last of its tags and another.
    object->mTags = {c.tags.back(), "Other"};

    IComp* script = object->AddComponent(Factory::GetInstance()->CreateComponent(c.type));
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->GetType()->name, c.type);
    for (const std::string& tag : c.tags)
        EXPECT_EQ(std::count(object->mTags.begin(), object->mTags.end(), tag), 1) << tag;
    EXPECT_EQ(object->mTags.size(), c.tags.size() + 1);
    EXPECT_EQ(Ticked(script), c.ticked);

    // Nothing per step; leaving takes it off the list.
    AnimatorMGR::GetInstance()->Update();
    EXPECT_EQ(object->mTags.size(), c.tags.size() + 1);
    script->Shutdown();
    EXPECT_FALSE(Ticked(script));
}

INSTANTIATE_TEST_SUITE_P(TagScripts, TagScriptTest,
                         ::testing::Values(TagScriptCase{"FloorComp", {"Floor"}, false},
                                           TagScriptCase{
                                               "CrunchyFloor", {"FloorComp", "CrunchyFloor"}, true},
                                           TagScriptCase{"AltarComp", {"Target", "Altar"}, true}),
                         [](const ::testing::TestParamInfo<TagScriptCase>& param)
                         { return std::string(param.param.type); });
} // namespace
