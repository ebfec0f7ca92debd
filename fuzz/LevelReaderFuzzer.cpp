// libFuzzer harness of the level and archetype readers. Every input is read
// first as a level, then as an archetype; whatever each read built is written
// back to JSON and destroyed before the next read, so no input sees the world
// of another and nothing may be left for LeakSanitizer at the end.
#include "SilencedStandardStreams.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "editor/Editor.h"
#include "support/TestComponents.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace
{
// Writes every top-level object as a save would, dead ones included (they
// must write nothing), and renders the text.
void WriteWorldBack()
{
    for (const ZGameObject* top : gObjectManager.mObjects)
    {
        nlohmann::json tree;
        top->ToJson(tree);
        static_cast<void>(tree.dump(4));
    }
}

// Empties the world. Destroying at a raised depth leaves no undo records, and
// so no "HiJson" file written (and synced) per input.
void DestroyWorld()
{
    ++gObjectManager.mDestroyDepth;
    gObjectManager.DestroyAll();
    --gObjectManager.mDestroyDepth;
    Editor::GetInstance()->ClearHistory();
}

void ReadAsLevel(const std::string& text)
{
    std::istringstream in(text);
    gObjectManager.ReadLevel(in, "fuzz.json");
    WriteWorldBack();
    DestroyWorld();
}

void ReadAsArchetype(const std::string& text)
{
    std::istringstream in(text);
    gObjectManager.ReadArchetype(in, "fuzz.json", nullptr);
    WriteWorldBack();
    DestroyWorld();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    // Nothing may wait for a click or open a sound device.
    setenv("HALVENOR_NONINTERACTIVE", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    RegisterTestComponents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    SilencedStandardStreams silenced;
    ReadAsLevel(text);
    ReadAsArchetype(text);
    return 0;
}
