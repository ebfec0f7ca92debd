#pragma once
// A test with a world of its own: a scratch working directory, an empty
// object manager and empty undo stacks before and after.
#include "core/ZObjectManager.h"
#include "editor/Editor.h"
#include "support/ScratchDirectory.h"
#include "support/TestComponents.h"

#include "core/ZGameObject.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// A new object named `name` at the end of `parent`'s children, in its space.
inline ZGameObject* ChildOf(ZGameObject* parent, const std::string& name)
{
    auto* child = new ZGameObject();
    child->SetParent(parent);
    child->mSpace = parent->mSpace;
    child->mName = name;
    return child;
}

// The objects' names, in order.
inline std::vector<std::string> NamesOf(const std::vector<ZGameObject*>& objects)
{
    std::vector<std::string> names;
    for (const ZGameObject* object : objects)
        names.push_back(object->mName);
    return names;
}

class WorldFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTestComponents();
        Reset();
        ProbeComp::Calls() = {};
    }
    void TearDown() override { Reset(); }

    static void Reset()
    {
        gObjectManager.DestroyAll();
        Editor::GetInstance()->ClearHistory();
    }

    ScratchDirectory mScratch;
};
