#pragma once
#include <memory>
#include <string>

namespace spine
{

class AttachmentLoader;
class SkeletonData;

// Reads the JSON export (4.x, and 3.8 where it differs) into skeleton data.
// Constraints are not read (reported once). Malformed input gives null and
// an error text, never an exception.
class SkeletonJson
{
public:
    explicit SkeletonJson(AttachmentLoader& loader) : mLoader(loader) {}

    // Scales bone positions, attachment sizes and translations while reading.
    void SetScale(float scale) { mScale = scale; }
    float GetScale() const { return mScale; }

    std::unique_ptr<SkeletonData> ReadSkeletonDataFile(const std::string& path);
    std::unique_ptr<SkeletonData> ReadSkeletonData(const std::string& jsonText);
    const std::string& GetError() const { return mError; }

private:
    AttachmentLoader& mLoader;
    float mScale = 1.0f;
    std::string mError;
};

} // namespace spine
