/*
 * Switches a skeleton's draw order from key to key. SetFrame stores a key's time and order, and
 * Apply takes the key that FindFrame picks and rewrites the skeleton's draw-order list from it.
 * The base's frames and this class's drawOrders run in parallel and are sized together in the
 * constructor. Orders are replaced whole, so alpha plays no part.
 */
#include "spine/DrawOrderTimeline.h"

#include "spine/CurveTimeline.h"
#include "spine/Log.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonData.h"

#include <algorithm>

namespace spine
{

namespace
{

// Slots are kept in setup order, so listing them in sequence restores it without touching their
// colours or attachments.
void PutSetupOrder(Skeleton& skeleton)
{
    std::vector<Slot*>& drawOrder = skeleton.GetDrawOrder();
    drawOrder.clear();
    for (const auto& slot : skeleton.GetSlots())
    {
        drawOrder.push_back(slot.get());
    }
}

// Every slot exactly once.
bool IsPermutation(const std::vector<int>& order, std::size_t slotCount)
{
    if (order.size() != slotCount)
    {
        return false;
    }
    // With the sizes equal, refusing repeats and out-of-range indices is enough: for 3 slots {2,
    // 0, 1} passes, while {0, 0, 2} fails at the second 0.
    std::vector<bool> seen(slotCount, false);
    for (const int index : order)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= slotCount ||
            seen[static_cast<std::size_t>(index)])
        {
            return false;
        }
        seen[static_cast<std::size_t>(index)] = true;
    }
    return true;
}

} // namespace

DrawOrderTimeline::DrawOrderTimeline(int frameCount)
{
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
    const auto keys = static_cast<std::size_t>(std::max(frameCount, 0));
    frames.resize(keys);
    drawOrders.resize(keys);
}

void DrawOrderTimeline::SetFrame(int frame, float time, std::optional<std::vector<int>> drawOrder)
{
    if (frame < 0 || frame >= GetFrameCount() ||
        static_cast<std::size_t>(frame) >= drawOrders.size())
    {
        return;
    }
    frames[static_cast<std::size_t>(frame)] = time;
    drawOrders[static_cast<std::size_t>(frame)] = std::move(drawOrder);
}

void DrawOrderTimeline::Apply(Skeleton& skeleton, float /*lastTime*/, float time,
                              std::vector<Event*>* /*events*/, float /*alpha*/, MixBlend blend,
                              MixDirection direction)
{
    // While mixing out no key is applied; blends other than Setup leave the current order alone.
    if (direction == MixDirection::Out)
    {
        if (blend == MixBlend::Setup)
        {
            PutSetupOrder(skeleton);
        }
        return;
    }
    const int frame = FindFrame(frames, time);
    if (frame < 0)
    {
        if (blend == MixBlend::Setup || blend == MixBlend::First)
        {
            PutSetupOrder(skeleton);
        }
        return;
    }
    if (static_cast<std::size_t>(frame) >= drawOrders.size())
    {
        return;
    }
    const std::optional<std::vector<int>>& order = drawOrders[static_cast<std::size_t>(frame)];
    const auto& slots = skeleton.GetSlots();
    if (!order)
    {
        PutSetupOrder(skeleton);
        return;
    }
    // Checked before anything is written, because the loop below uses the key's values as slot
    // indices unchecked.
    if (!IsPermutation(*order, slots.size()))
    {
        Report("Draw-order key at " + std::to_string(frames[static_cast<std::size_t>(frame)]) +
               " of skeleton '" + skeleton.GetData().name +
               "' does not list every slot once; setup order used");
        PutSetupOrder(skeleton);
        return;
    }
    std::vector<Slot*>& drawOrder = skeleton.GetDrawOrder();
    drawOrder.resize(slots.size());
    for (std::size_t i = 0; i < order->size(); ++i)
    {
        // Position i gets the slot that the key names there: {2, 0, 1} draws slot 2 first.
        drawOrder[i] = slots[static_cast<std::size_t>((*order)[i])].get();
    }
}

std::vector<PropertyId> DrawOrderTimeline::GetPropertyIds() const
{
    return {MakePropertyId(Property::DrawOrder, 0)};
}

} // namespace spine
