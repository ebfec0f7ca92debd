#include "game/Purple.h"
