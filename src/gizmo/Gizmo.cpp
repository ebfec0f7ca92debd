#include "gizmo/Gizmo.h"

namespace gizmo
{
namespace
{
bool gOver = false;
bool gUsing = false;
} // namespace

void BeginFrame()
{
    gOver = false;
}

void Enable(bool /*enable*/) {}

void SetRect(float /*x*/, float /*y*/, float /*width*/, float /*height*/) {}

bool Manipulate(const float* /*view*/, const float* /*projection*/, Operation /*operation*/,
                Mode /*mode*/, float* /*matrix*/, const float* /*snap*/)
{
    return false;
}

bool IsOver()
{
    return gOver;
}

bool IsUsing()
{
    return gUsing;
}

void Decompose(const float* /*matrix*/, float* /*translation*/, float* /*rotation*/,
               float* /*scale*/)
{
}

void Recompose(const float* /*translation*/, const float* /*rotation*/, const float* /*scale*/,
               float* /*matrix*/)
{
}
} // namespace gizmo
