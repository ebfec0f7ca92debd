/*
 * Sets the inherited mKeepsChildWorlds flag when a mask space is built.
 */
#include "core/MaskSpace.h"

MaskSpace::MaskSpace()
{
    mKeepsChildWorlds = true;
}
