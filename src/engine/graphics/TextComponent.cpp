/*
 * Shows a list of timed text lines one at a time, drawn from a baked font atlas. SetText stores a
 * line and rebuilds the single mesh, so the mesh belongs to the line last set, whether playback,
 * the trigger or the editor set it. DrawTextStep calls Draw on the listed components; Draw tests
 * the trigger box, then lets AdvanceLine run the timer, then renders. mLines and mDurations are
 * matched by index, and the code that adds lines also extends the durations.
 */
#include "graphics/TextComponent.h"

#include "core/FrameRateController.h"
#include "core/GlobalFlags.h"
#include "core/JsonValues.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "editor/ComponentPanel.h"
#include "editor/Editor.h"
#include "editor/FiniteFields.h"
#include "game/GameManager.h"
#include "graphics/FontBaking.h"
#include "graphics/GLCheck.h"
#include "graphics/GraphicsManager.h"
#include "graphics/Mat4.h"
#include "graphics/Model.h"
#include "graphics/TextMesh.h"
#include "graphics/Texture.h"
#include "physics/Mat3.h"
#include "physics/ShapeTests.h"
#include "resourcemanager/ResourceManager.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace
{
constexpr const char* kFontFile = "Data/Fonts/ProggyClean.ttf";
constexpr const char* kFontAtlas = "Data/Fonts/ProggyClean.png";
constexpr int kFirstChar = 32;
constexpr int kEndChar = 197;
constexpr float kFontPixels = 13.0f;
constexpr int kRepeatWrap = 0;

// The atlas as the resource manager has it; null when it holds no pixels
// (a PNG that could not be written nor read), so nothing is drawn with it.
Texture* AtlasTexture(const char* path)
{
    ResourceManager& resources = *ResourceManager::GetInstance();
    resources.Load(path);
    TResource<Texture>* atlas = resources.GetTexture(path);
    Texture* texture = atlas != nullptr ? atlas->Get() : nullptr;
    return texture != nullptr && texture->mChannels != 0 ? texture : nullptr;
}

// Largest minus smallest x and y of the vertices (which are not empty).
Vec2 Extent(const std::vector<ModelVertex>& vertices)
{
    // On an empty range the iterators would point at the end and could not be read, so SetText
    // checks for vertices first. With x running from -2 to 10 the width is 12.
    const auto [left, right] = std::minmax_element(vertices.begin(), vertices.end(),
                                                   [](const ModelVertex& a, const ModelVertex& b)
                                                   { return a.position.x < b.position.x; });
    const auto [bottom, top] = std::minmax_element(vertices.begin(), vertices.end(),
                                                   [](const ModelVertex& a, const ModelVertex& b)
                                                   { return a.position.y < b.position.y; });
    return {right->position.x - left->position.x, top->position.y - bottom->position.y};
}
} // namespace

TextComponent::TextComponent()
{
    // Goes before AtlasTexture, because the PNG at the atlas path may be written here and is read
    // there.
    LoadFont(kFontFile, kFirstChar, kEndChar, kFontPixels, &mFont, true, kFontAtlas);
    mFont.mTexture = AtlasTexture(kFontAtlas);
}

TextComponent::~TextComponent()
{
    // A component freed without Shutdown must not stay in a text list.
    if (mListed)
        GraphicsManager::GetInstance()->RemoveTextComponent(this);
}

void TextComponent::Initialize()
{
    GraphicsManager::GetInstance()->AddTextComponent(this);
}

void TextComponent::Shutdown()
{
    GraphicsManager::GetInstance()->RemoveTextComponent(this);
    // Render draws nothing after this until SetText builds a mesh again.
    mTextMesh.reset();
}

// --- files -------------------------------------------------------------------

void TextComponent::ToJson(nlohmann::json& out) const
{
    // The key comes into being with the first push_back. A component without lines writes no
    // "Texts" at all, which is why FromJson asks whether it is there.
    for (const std::string& line : mLines)
        out["Texts"].push_back(line);
    for (const float duration : mDurations)
        out["Durations"].push_back(static_cast<double>(duration));
    out["mOn"] = mOn;
    out["mCentered"] = mCentered;
    out["mColor.r"] = static_cast<double>(mColor[0]);
    out["mColor.g"] = static_cast<double>(mColor[1]);
    out["mColor.b"] = static_cast<double>(mColor[2]);
    out["mTriggerer"] = Vec2ToJson(mTriggerer);
}

void TextComponent::FromJson(const nlohmann::json& in)
{
    // Lines and durations are appended without clearing, so this expects a component that holds
    // none yet.
    if (in.contains("Texts"))
        for (const nlohmann::json& line : in.at("Texts"))
            mLines.push_back(line.get<std::string>());
    if (in.contains("Durations"))
        for (const nlohmann::json& duration : in.at("Durations"))
            mDurations.push_back(ReadNumber(duration));
    // Unlike the two lists, the colour, flags and trigger size are required: at() throws when a
    // key is missing.
    mColor[0] = ReadNumber(in.at("mColor.r"));
    mColor[1] = ReadNumber(in.at("mColor.g"));
    mColor[2] = ReadNumber(in.at("mColor.b"));
    mOn = in.at("mOn").get<bool>();
    mCentered = in.at("mCentered").get<bool>();
    mTriggerer = Vec2FromJson(in.at("mTriggerer"));
    // Lines are timed by their index: a file with fewer durations than
    // lines gives the rest the editor's value for a new line.
    if (mDurations.size() < mLines.size())
        mDurations.resize(mLines.size(), kDefaultLineDuration);
    if (!mLines.empty())
        SetText(mLines.front(), 0);
}

// --- lines -------------------------------------------------------------------

void TextComponent::SetText(std::string text, std::size_t line)
{
    if (line >= mLines.size())
        mLines.resize(line + 1);
    if (mDurations.size() < mLines.size())
        mDurations.resize(mLines.size(), kDefaultLineDuration);
    mLines[line] = std::move(text);
    mTextMesh.reset();
    mTextMesh = CreateTextMesh(&mFont, mLines[line].c_str());
    // A line without vertices keeps the former width and height, since Extent cannot take an empty
    // list.
    if (mTextMesh != nullptr && !mTextMesh->mVertices.empty())
    {
        const Vec2 extent = Extent(mTextMesh->mVertices);
        mTextWidth = extent.x;
        mTextHeight = extent.y;
    }
}

void TextComponent::TestTrigger()
{
    if (mOwner == nullptr || mOwner->mSpace == nullptr || mOwner->mTransform == nullptr)
        return;
    // Only the first object tagged "Player" can set off the text.
    const std::vector<ZGameObject*> players = mOwner->mSpace->CollectWithTag("Player");
    if (players.empty() || players.front()->mTransform == nullptr)
        return;
    const Transform& player = players.front()->mTransform->mLocal;
    const Transform& box = mOwner->mTransform->mLocal;
    if (!PointInBox({player.positionX, player.positionY}, {box.positionX, box.positionY},
                    mTriggerer.x, mTriggerer.y))
        return;
    mOn = true;
    mCurrentLine = 0;
    // Stops Draw from testing again. Otherwise a player standing in the box would put the text
    // back to its first line at every Draw.
    mTriggered = true;
    if (!mLines.empty())
        SetText(mLines.front(), 0);
}

bool TextComponent::AdvanceLine()
{
    // True means that the text may be drawn. Outside play mode the timer stands still, and a
    // single line has no successor, so it stays up without a time limit.
    if (!Editor::GetInstance()->mPlaying || mLines.size() < 2 || !mOn)
        return true;
    mLineTimer += static_cast<float>(FrameRateController::GetInstance()->mDeltaTime);
    const float duration =
        mCurrentLine < mDurations.size() ? mDurations[mCurrentLine] : kDefaultLineDuration;
    // Written as a negated >= so that a duration that is not a number keeps the line up instead of
    // skipping it.
    if (!(mLineTimer >= duration))
        return true;
    // The excess is carried over: at 2.05 seconds on a 2-second line, the next one starts with
    // 0.05 used up. One call moves on by one line at most, so a long frame is caught up over the
    // following calls.
    mLineTimer -= duration;
    ++mCurrentLine;
    // Tested before the SetText below, which reads mLines[mCurrentLine] and needs that line to
    // exist.
    if (mCurrentLine >= mLines.size())
    {
        // The last line has ended: hidden until the level loads again.
        mOn = false;
        mCurrentLine = 0;
        mLineTimer = 0.0f;
        return false;
    }
    SetText(mLines[mCurrentLine], mCurrentLine);
    return true;
}

// --- drawing -------------------------------------------------------------------

void TextComponent::Draw()
{
    // Tested even while the text is hidden, since the trigger is what turns mOn on.
    if (!mTriggered)
        TestTrigger();
    if (!mActive || !mOn)
        return;
    // False means the last line has just run out, so nothing is drawn on this pass either.
    if (!AdvanceLine())
        return;
    Render();
}

void TextComponent::Render() const
{
    // Without a context (tests, tools) the lines still advance; nothing draws.
    if (!GLContextReady())
        return;
    const IShader& shader = GraphicsManager::GetInstance()->mTextShader;
    shader.Use();
    if (mFont.mTexture == nullptr)
        return;
    mFont.mTexture->Bind(kRepeatWrap, 0);
    shader.SetInt("tex", 0);
    shader.SetVec3("col", mColor[0], mColor[1], mColor[2]);
    if (mTextMesh == nullptr)
        return;
    // Without an owner transform the text is placed by the identity matrix. When centred, a mesh
    // 80 wide and 12 high is shifted by -40 and +6 before the owner's transform applies.
    Mat4 model = IdentityMat4();
    if (mOwner != nullptr && mOwner->mTransform != nullptr)
        model = WidenToMat4(ModelMatrix(mOwner->mTransform->mWorld.As2D()));
    // The mesh is in baked pixels: the shift is too, under the owner's scale.
    if (mCentered)
        model = Mat4Translate(model, {-mTextWidth / 2.0f, mTextHeight / 2.0f, 0.0f});
    shader.SetMat4("Model", model);
    mTextMesh->Draw();
    CHECK_GL_ERROR();
}

void DrawTextStep(const std::vector<TextComponent*>& texts)
{
    if (gPaused || !GameManager::GetInstance()->mTextShown)
        return;
    // By index: the list may grow while it is walked.
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i]->Draw();
}

// --- editor panel --------------------------------------------------------------

namespace
{
constexpr std::size_t kLineFieldSize = 100; // 99 characters and the terminator

// A colour channel field; the value stays within 0 to 1.
void ColorField(const char* label, float& channel)
{
    // Clamped on an edit only: a value outside the range that came from a file stays until its
    // field is changed.
    if (FiniteInputFloat(label, channel, 0.01f, 0.0f, "%.1f"))
        channel = std::clamp(channel, 0.0f, 1.0f);
}
} // namespace

void TextComponent::Inspect()
{
    // Leaves without TreePop, which ImGui expects only for a node that is open.
    if (!BeginComponentNode(*this, "TextComponent", "Remove TextComponent"))
        return;
    ImGui::Checkbox("Visible", &mOn);
    ImGui::Checkbox("Centered", &mCentered);
    InspectDialogNumber();
    InspectLineText();
    // Edited in a copy, so an entry that is not finite does not reach mTriggerer.
    float box[2] = {mTriggerer.x, mTriggerer.y};
    if (ImGui::InputFloat2("Triggerer size", box, "%.3f") && std::isfinite(box[0]) &&
        std::isfinite(box[1]))
        mTriggerer = {box[0], box[1]};
    InspectDuration();
    ColorField("Color: Red value", mColor[0]);
    ColorField("Color: Green value", mColor[1]);
    ColorField("Color: Blue value", mColor[2]);
    ImGui::TreePop();
}

void TextComponent::InspectDialogNumber()
{
    // The panel counts from 1, mEditLine from 0.
    int number = mEditLine + 1;
    if (!ImGui::InputInt("Dialog number", &number, 1, 100))
        return;
    const auto count = static_cast<int>(mLines.size());
    // With three lines, 2 selects index 1 and shows that line in the scene. Entering 7 gives index
    // 3, the next free line, which is not created until its text or duration is edited. Entering 0
    // or less goes back to the first line.
    if (number >= 1 && number <= count)
    {
        mEditLine = number - 1;
        SetText(mLines[static_cast<std::size_t>(mEditLine)], static_cast<std::size_t>(mEditLine));
    }
    else if (number > count)
        mEditLine = count; // a line not made yet
    else
    {
        mEditLine = 0;
        if (!mLines.empty())
            SetText(mLines.front(), 0);
    }
}

void TextComponent::InspectLineText()
{
    // A negative number cast to size_t would become a huge index, so it is raised to 0 first.
    const auto line = static_cast<std::size_t>(std::max(mEditLine, 0));
    const std::string shown = line < mLines.size() ? mLines[line] : std::string();
    // Room for 99 characters; a longer line from a file is held whole, so an
    // edit does not cut off its end.
    std::vector<char> buffer(std::max(kLineFieldSize, shown.size() + 1), '\0');
    std::copy(shown.begin(), shown.end(), buffer.begin());
    // True only when the text was changed, so merely looking at a line not made yet does not add
    // it.
    if (!ImGui::InputTextMultiline("Text: ", buffer.data(), buffer.size()))
        return;
    if (line >= mLines.size())
    {
        mLines.resize(line + 1);
        mDurations.resize(mLines.size(), kDefaultLineDuration);
    }
    SetText(buffer.data(), line);
}

void TextComponent::InspectDuration()
{
    const auto line = static_cast<std::size_t>(std::max(mEditLine, 0));
    float duration = line < mDurations.size() && line < mLines.size() ? mDurations[line] : 0.0f;
    if (!ImGui::InputFloat("Duration", &duration, 0.0f, 0.0f, "%.3f") || !std::isfinite(duration))
        return;
    // Giving a duration to a line that does not exist yet creates it with empty text.
    if (line >= mLines.size())
    {
        mLines.resize(line + 1);
        mDurations.resize(mLines.size(), 0.0f);
    }
    // Makes sure the index below exists. Taking the larger size means the list can grow here but
    // not shrink.
    mDurations.resize(std::max(mDurations.size(), mLines.size()), kDefaultLineDuration);
    // An entry of -3 is stored as 0. In a list of two or more lines, AdvanceLine treats such a
    // line as over at its next call during play.
    mDurations[line] = std::max(duration, 0.0f);
}
