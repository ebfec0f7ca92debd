#pragma once
// Every skeleton export of the game, each built the same way on every run.
#include "Export.h"

#include <vector>

Export MakeCharacter();
Export MakeEnemy();
Export MakeTentacle();
Export MakeNoiseSource();
Export MakeMenuFigure();
Export MakeHighlight();

std::vector<Export> AllExports();
