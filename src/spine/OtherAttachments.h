/*
 * Attachment types that only carry data: each reports its own type tag through GetType, which lets
 * code holding a base Attachment tell them apart. The bounding box, clipping and path types build
 * on VertexAttachment, while the point has just a position and a rotation.
 */
#pragma once
#include "spine/Color.h"
#include "spine/VertexAttachment.h"

namespace spine
{

// Attachments that are read and kept but never drawn.

class BoundingBoxAttachment : public VertexAttachment
{
public:
    using VertexAttachment::VertexAttachment;
    AttachmentType GetType() const override { return AttachmentType::BoundingBox; }
};

class ClippingAttachment : public VertexAttachment
{
public:
    using VertexAttachment::VertexAttachment;
    AttachmentType GetType() const override { return AttachmentType::Clipping; }
    int endSlot = -1; // slot index, -1 when unknown
};

class PathAttachment : public VertexAttachment
{
public:
    using VertexAttachment::VertexAttachment;
    AttachmentType GetType() const override { return AttachmentType::Path; }
    std::vector<float> lengths;
    // Until set otherwise, a path is open and has constant speed on.
    bool closed = false;
    bool constantSpeed = true;
};

class PointAttachment : public Attachment
{
public:
    using Attachment::Attachment;
    AttachmentType GetType() const override { return AttachmentType::Point; }
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
};

} // namespace spine
