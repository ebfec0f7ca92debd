#include "game/Purple4.h"
