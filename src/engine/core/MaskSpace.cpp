#include "core/MaskSpace.h"

MaskSpace::MaskSpace() = default;
