#pragma once
#include <string>

namespace spine
{

enum class AttachmentType
{
    Region,
    BoundingBox,
    Mesh,
    LinkedMesh, // read as Mesh once linked; never the type of a live attachment
    Path,
    Point,
    Clipping
};

// Something a slot can show, owned by a skin.
class Attachment
{
public:
    explicit Attachment(std::string name) : mName(std::move(name)) {}
    virtual ~Attachment() = default;
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    virtual AttachmentType GetType() const = 0;
    const std::string& GetName() const { return mName; }

private:
    std::string mName;
};

} // namespace spine
