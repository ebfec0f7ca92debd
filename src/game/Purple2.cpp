#include "game/Purple2.h"
