#pragma once
// A test with a world of its own: a scratch working directory, an empty
// object manager and empty undo stacks before and after.
#include "core/ZObjectManager.h"
#include "editor/Editor.h"
#include "support/ScratchDirectory.h"
#include "support/TestComponents.h"

#include "core/Space.h"
#include "core/ZGameObject.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// A new space at the end of the top level, named uniquely from `name`.
inline Space* NewSpace(const std::string& name)
{
    auto* space = new Space(); // owned by the object manager from here
    space->mSpace = space;
    gObjectManager.AddTopLevel(space, name);
    return space;
}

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
