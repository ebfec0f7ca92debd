#pragma once
#include "basictypes/Vec2.h"
#include "core/IComp.h"
#include "graphics/FontInfo.h"

#include <memory>
#include <string>
#include <vector>

class Model;
class ZGameObject;

// Dialog lines in the baked pixel font at the owner's place. Silent until
// an object tagged "Player" stands in its trigger box; then it shows its
// first line and, in play mode, each next line once the current line's
// duration has passed, and hides for good after the last one. The renderer
// calls Draw in every camera pass of its space while the game runs and the
// GameManager shows dialog text.
class TextComponent : public IComp
{
public:
    ZENTRIK_TYPE(TextComponent, IComp)

    // Bakes "Data/Fonts/ProggyClean.ttf" (codes 32 to 196, 13 pixels) into
    // mFont, rewriting "Data/Fonts/ProggyClean.png", and takes that picture
    // from the resource manager as the font's texture (none when it holds no
    // pixels).
    TextComponent();
    ~TextComponent() override;
    TextComponent(const TextComponent&) = delete;
    TextComponent& operator=(const TextComponent&) = delete;

    // Joins its space's text list.
    void Initialize() override;
    // Leaves that list and frees the mesh.
    void Shutdown() override;
    // "Texts", "Durations" (each only with at least one line), "mOn",
    // "mCentered", "mColor.r", "mColor.g", "mColor.b", "mTriggerer" {x, y}.
    void ToJson(nlohmann::json& out) const override;
    // The same keys; "Texts" and "Durations" may be missing. Strings, numbers
    // (booleans as 0 or 1) and booleans only, else the JSON library's type
    // error 302. Durations missing for the last lines are 5 s each. Line 0
    // is made the shown text when there is one.
    void FromJson(const nlohmann::json& in) override;
    // The editor panel: the flags, the line edited (its text and duration),
    // the trigger box and the colour.
    void Inspect() override;

    // Stores `text` as line `line` (the lists grow to hold it: empty lines
    // of 5 s) and rebuilds the mesh from it.
    void SetText(std::string text, std::size_t line);
    // One camera pass: the trigger, the timed advance in play mode, and the
    // drawing with the Text program (whose "ViewProj" the frame has set).
    void Draw();

    float mColor[3] = {1.0f, 1.0f, 1.0f}; // r, g, b, each 0 to 1
    FontInfo mFont;
    std::vector<std::string> mLines;  // the dialog lines
    std::vector<float> mDurations;    // seconds each line shows; at least one per line
    std::unique_ptr<Model> mTextMesh; // the line shown; null before the first line
    bool mOn = true;                  // a line is being shown
    bool mCentered = false;           // the text's box is centred on the owner
    unsigned mCurrentLine = 0;        // index of the line shown
    int mEditLine = 0;                // the line the editor panel edits
    float mLineTimer = 0.0f;          // seconds the line has shown; the excess carries over
    float mTextWidth = 0.0f;          // extent of the mesh, baked pixels
    float mTextHeight = 0.0f;
    Vec2 mTriggerer{0.0f, 0.0f}; // width and height of the trigger box centred on the owner
    bool mTriggered = false;     // the player has entered the box once

    // The space whose text list holds this component, kept by the renderer
    // so it leaves that list even after its owner moved.
    const ZGameObject* mListedSpace = nullptr;
    bool mListed = false;

private:
    // The panel's "Dialog number", "Text: " and "Duration" fields.
    void InspectDialogNumber();
    void InspectLineText();
    void InspectDuration();
    // Step 1 of Draw: the first "Player" of the space inside the box starts
    // the lines from the first, once.
    void TestTrigger();
    // Step 3: the timer in play mode; false when the last line has ended.
    bool AdvanceLine();
    void Render() const;
};

// The seconds a line shows when nothing says otherwise (the editor's value
// for a new line, and the pad of a file's missing durations).
constexpr float kDefaultLineDuration = 5.0f;

// The frame's text step for one space's list: while the game is not paused
// and the GameManager's mTextShown is on, Draw of each component, by index.
void DrawTextStep(const std::vector<TextComponent*>& texts);
