#pragma once
// Building and emptying the benchmarks' worlds.
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "editor/Editor.h"

#include <string>

// Empties the world without undo records: a record per destroyed object
// would also rewrite "HiJson" in the working directory.
inline void DestroyWorldQuietly()
{
    ++gObjectManager.mDestroyDepth;
    gObjectManager.DestroyAll();
    --gObjectManager.mDestroyDepth;
    Editor::GetInstance()->ClearHistory();
}

// A new object at the end of `space`'s children, at local (x, y).
inline ZGameObject* NewChild(ZGameObject* space, const std::string& name, float x, float y)
{
    auto* object = new ZGameObject(); // owned by the space from here
    object->SetParent(space);
    object->mSpace = space;
    object->mName = name;
    object->mTransform->mLocal.positionX = x;
    object->mTransform->mLocal.positionY = y;
    return object;
}
