/*
 * Each field function lets ImGui edit a local copy, and a caller's floats change only after
 * CopyBackFinite has accepted that copy. A rejected edit returns false exactly as an untouched
 * field does, so true means new finite numbers are in place.
 */
#include "editor/FiniteFields.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
bool AllFinite(const float* values, int count)
{
    return std::all_of(values, values + count, [](float v) { return std::isfinite(v); });
}

// Writes `copy` into `values` when it was edited into finite numbers.
bool CopyBackFinite(bool edited, const float* copy, float* values, int count)
{
    // All or nothing: if {1, 2} is edited to {1, infinity}, neither element is written.
    if (!edited || !AllFinite(copy, count))
        return false;
    std::copy(copy, copy + count, values);
    return true;
}
} // namespace

bool IsFinite(Vec2 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

bool FiniteInputFloat(const char* label, float& value, float step, float stepFast,
                      const char* format)
{
    float copy = value;
    return CopyBackFinite(ImGui::InputFloat(label, &copy, step, stepFast, format), &copy, &value,
                          1);
}

bool FiniteInputFloats(const char* label, float* values, int count, const char* format)
{
    std::vector<float> copy(values, values + count);
    const bool edited = ImGui::InputScalarN(label, ImGuiDataType_Float, copy.data(), count, nullptr,
                                            nullptr, format);
    return CopyBackFinite(edited, copy.data(), values, count);
}

bool FiniteInputVec2(const char* label, Vec2& value, const char* format)
{
    // Goes through an array, so nothing depends on how Vec2 lays out x and y in memory.
    float values[2] = {value.x, value.y};
    if (!FiniteInputFloats(label, values, 2, format))
        return false;
    value = {values[0], values[1]};
    return true;
}

bool FiniteDragFloat(const char* label, float& value, float speed, float min, float max,
                     const char* format)
{
    float copy = value;
    // The copy goes in by address and is read inside CopyBackFinite, after DragFloat has returned,
    // so the order of argument evaluation does not matter.
    return CopyBackFinite(ImGui::DragFloat(label, &copy, speed, min, max, format), &copy, &value,
                          1);
}
