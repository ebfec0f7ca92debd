/*
 * Builds the exports one after another into a fresh list, in a fixed order, on each call.
 */
#include "Exports.h"

std::vector<Export> AllExports()
{
    std::vector<Export> exports;
    exports.push_back(MakeCharacter());
    exports.push_back(MakeEnemy());
    exports.push_back(MakeTentacle());
    exports.push_back(MakeNoiseSource());
    exports.push_back(MakeMenuFigure());
    exports.push_back(MakeHighlight());
    return exports;
}
