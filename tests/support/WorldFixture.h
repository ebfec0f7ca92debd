#pragma once
// A test with a world of its own: a scratch working directory, an empty
// object manager and empty undo stacks before and after.
#include "core/ZObjectManager.h"
#include "editor/Editor.h"
#include "support/ScratchDirectory.h"
#include "support/TestComponents.h"

#include <gtest/gtest.h>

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
