#include "game/Door.h"

void Door::Inspect() {}
