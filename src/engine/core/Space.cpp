#include "core/Space.h"

#include "graphics/GraphicsManager.h"

Space::Space()
{
    GraphicsManager::GetInstance()->AddSpace(this);
}

Space::~Space()
{
    GraphicsManager::GetInstance()->RemoveSpace(this);
}
