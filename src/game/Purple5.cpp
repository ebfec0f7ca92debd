#include "game/Purple5.h"
