/*
 * Draws the menu pictures from flat rectangles and block letters. Small builders make one kind of
 * picture each: labels, option rows, framed panels, text screens and plain colour tiles. They
 * write through ShadowedText, directly or by way of CentredLine, so the lettering looks alike
 * throughout. AddMenuSprites first collects the pictures in a list of its own under their day
 * names, then passes each one to AddDayAndNight, which appends two entries to the caller's list.
 */
#include "MenuSprites.h"

#include "BlockFont.h"
#include "Sprites.h"

#include <string>
#include <utility>

namespace
{
constexpr Rgba kLetters{236, 230, 210, 255};
constexpr Rgba kShadow{40, 36, 30, 255};
constexpr Rgba kGold{232, 182, 42, 255};
constexpr Rgba kPanel{28, 30, 44, 255};
constexpr Rgba kScreen{16, 16, 26, 255};
constexpr Rgba kClear{0, 0, 0, 0};
// Pixels per font dot, which makes a normal letter 10 x 14 pixels. Headings pass a larger cell.
constexpr int kCell = 2;
// Shared by drawing and measuring: CentredLine's width is right only while ShadowedText uses the
// same gap.
constexpr int kGap = 2;

void ShadowedText(Image& image, const std::string& text, int x0, int y0, int cell, Rgba colour)
{
    // The shadow has to come first, because the letters must cover it where the two overlap; just
    // the pixel to the right and below stays visible.
    BlockText(image, text, x0 + 1, y0 + 1, cell, kGap, kShadow);
    BlockText(image, text, x0, y0, cell, kGap, colour);
}

void CentredLine(Image& image, const std::string& text, int y0, int cell, Rgba colour)
{
    // "START" is 58 pixels wide, so in a 160-pixel label it begins at (160 - 58) / 2 = 51. The
    // shadow's extra pixel is not counted.
    ShadowedText(image, text, (image.Width() - BlockTextWidth(text, cell, kGap)) / 2, y0, cell,
                 colour);
}

// A label of a main or pause menu item, 160 x 30 for an item of 8 x 1.5.
Image Label(const std::string& text)
{
    Image image(160, 30, 4);
    FillRect(image, 0, 0, 160, 30, kClear);
    // Letters are 14 pixels high, so a start at 8 leaves 8 pixels below them in the 30-pixel
    // label.
    CentredLine(image, text, 8, kCell, kLetters);
    return image;
}

// An options row, 320 x 30 for an item of 16 x 1.5: the name at the left
// and, from x 200 on, the choices the sub-menu's entries stand over.
Image OptionRow(const std::string& name, const std::vector<std::pair<int, std::string>>& choices)
{
    Image image(320, 30, 4);
    FillRect(image, 0, 0, 320, 30, kClear);
    ShadowedText(image, name, 10, 8, kCell, kLetters);
    // Each choice brings its own left edge in pixels, so these numbers must move together with the
    // menu entries placed over them. An empty list leaves a row with the name alone.
    for (const auto& [x, text] : choices)
        ShadowedText(image, text, x, 8, kCell, kGold);
    return image;
}

// The resolution row, 320 x 60 for an item of 16 x 3: the name above, the
// three sizes below.
Image ResolutionRow()
{
    Image image(320, 60, 4);
    FillRect(image, 0, 0, 320, 60, kClear);
    ShadowedText(image, "RESOLUTION", 10, 8, kCell, kLetters);
    ShadowedText(image, "1280X720", 3, 38, kCell, kGold);
    ShadowedText(image, "1600X900", 109, 38, kCell, kGold);
    ShadowedText(image, "1920X1080", 213, 38, kCell, kGold);
    return image;
}

Image Framed(int width, int height, Rgba ground)
{
    Image image(width, height, 4);
    FillRect(image, 0, 0, width, height, kGold);
    // Painting the ground 3 pixels in from each side leaves the gold beneath as a border of that
    // width.
    FillRect(image, 3, 3, width - 3, height - 3, ground);
    return image;
}

// A dialog panel, 240 x 100 for 12 x 5: the question above the No and Yes
// items.
Image DialogPanel(const std::string& first, const std::string& second)
{
    Image image = Framed(240, 100, kPanel);
    CentredLine(image, first, 14, kCell, kLetters);
    // An empty second line has width 0 and no letters, so it draws nothing and suits a one-line
    // question.
    CentredLine(image, second, 34, kCell, kLetters);
    return image;
}

Image Flat(int width, int height, Rgba colour)
{
    Image image(width, height, 4);
    FillRect(image, 0, 0, width, height, colour);
    return image;
}

// A full-view screen, 320 x 180, with a heading and lines of text.
Image Screen(const std::string& heading, const std::vector<std::string>& lines)
{
    Image image = Framed(320, 180, kScreen);
    CentredLine(image, heading, 12, 3, kGold);
    // Lines start 18 pixels apart and are 14 high. Six of them end at 44 + 5 * 18 + 14 = 148,
    // clear of the frame, which begins at 177; a much longer list would run into it.
    int y = 44;
    for (const std::string& line : lines)
    {
        ShadowedText(image, line, 16, y, kCell, kLetters);
        y += 18;
    }
    return image;
}

Image MenuBackground()
{
    Image image = Framed(320, 180, kScreen);
    CentredLine(image, "HALVENOR", 10, 3, kGold);
    return image;
}

// The credits, 640 x 200, scrolled up through a 640 x 360 view.
Image CreditsPicture()
{
    Image image(640, 200, 4);
    FillRect(image, 0, 0, 640, 200, kScreen);
    CentredLine(image, "HALVENOR", 8, 4, kGold);
    // Four lines at a step of 32 start at 54, 86, 118 and 150, so the last ends at 164 of the 200
    // rows.
    int y = 54;
    for (const std::string line :
         {"A GAME ON THE ZENTRIK ENGINE", "DESIGN AND CODE: THE HALVENOR TEAM",
          "PICTURES AND SOUNDS: MADE FROM CODE", "THANK YOU FOR PLAYING"})
    {
        CentredLine(image, line, y, kCell, kLetters);
        y += 32;
    }
    return image;
}
} // namespace

Rgba MenuHighlightColour()
{
    return {150, 40, 220, 255};
}

namespace
{
void AddDayAndNight(std::vector<SpriteFile>& sprites, const std::string& name, Image image)
{
    // The menus also draw in levels under a light mask, which needs a
    // night face: the same picture, so a menu looks the same lit or dark.
    sprites.push_back({name + "_night.png", image});
    // The move has to come after the night entry's copy, since it gives the pixels away.
    sprites.push_back({name + ".png", std::move(image)});
}
} // namespace

void AddMenuSprites(std::vector<SpriteFile>& all)
{
    // Filled with day pictures only; the loop at the end makes the pairs, so a new picture needs
    // just one entry here.
    std::vector<SpriteFile> sprites;
    for (const auto& [file, text] :
         std::vector<std::pair<std::string, std::string>>{{"MenuStart.png", "START"},
                                                          {"MenuOptions.png", "OPTIONS"},
                                                          {"MenuHowToPlay.png", "HOW TO PLAY"},
                                                          {"MenuCredits.png", "CREDITS"},
                                                          {"MenuQuit.png", "QUIT"},
                                                          {"MenuResume.png", "RESUME"},
                                                          {"MenuRestart.png", "RESTART"},
                                                          {"MenuMainMenu.png", "MAIN MENU"},
                                                          {"MenuNo.png", "NO"},
                                                          {"MenuYes.png", "YES"}})
        sprites.push_back({file, Label(text)});
    sprites.push_back({"OptionResolution.png", ResolutionRow()});
    sprites.push_back(
        {"OptionFullScreen.png", OptionRow("FULL SCREEN", {{200, "ON"}, {256, "OFF"}})});
    sprites.push_back({"OptionVsync.png", OptionRow("VERTICAL SYNC", {{200, "ON"}, {256, "OFF"}})});
    sprites.push_back({"OptionMusic.png", OptionRow("MUSIC", {})});
    sprites.push_back({"OptionEffects.png", OptionRow("EFFECTS", {})});
    sprites.push_back({"OptionBack.png", OptionRow("BACK", {})});
    sprites.push_back({"OptionsPanel.png", Framed(360, 300, kPanel)});
    sprites.push_back({"QuitDialog.png", DialogPanel("QUIT THE GAME?", "")});
    sprites.push_back({"ReturnDialog.png", DialogPanel("RETURN TO THE", "MAIN MENU?")});
    sprites.push_back({"SliderBar.png", Flat(32, 4, {120, 120, 130, 255})});
    sprites.push_back({"SliderKnob.png", Flat(4, 8, kGold)});
    // Takes its colour from MenuHighlightColour, so the picture and the colour other code looks
    // for stay the same.
    sprites.push_back({"Purple.png", Flat(4, 4, MenuHighlightColour())});
    // Unlike the opaque tile above, this one and the three after it have a low alpha, so what lies
    // behind them shows through.
    sprites.push_back({"Purple2.png", Flat(4, 4, {90, 160, 255, 90})});
    sprites.push_back({"Purple3.png", Flat(4, 4, {255, 200, 60, 110})});
    sprites.push_back({"Purple4.png", Flat(4, 4, {255, 90, 90, 90})});
    sprites.push_back({"Purple5.png", Flat(4, 4, {90, 255, 140, 90})});
    sprites.push_back({"MenuBackground.png", MenuBackground()});
    sprites.push_back({"Controls.png",
                       Screen("CONTROLS", {"A D: WALK", "SPACE: JUMP", "LEFT SHIFT: THROW THE ARM",
                                           "ESCAPE: PAUSE", "RETURN OR SPACE: START"})});
    sprites.push_back(
        {"HowToPlay.png",
         Screen("HOW TO PLAY", {"STAY OUT OF THE LIGHT", "UP DOWN: CHOOSE", "RETURN: CONFIRM",
                                "LEFT RIGHT: SET", "BACKSPACE: BACK", "RETURN OR ESCAPE: CLOSE"})});
    sprites.push_back({"Credits.png", CreditsPicture()});
    // Cuts the four characters of ".png" off, so "MenuNo.png" becomes "MenuNo" and then
    // "MenuNo_night.png" and "MenuNo.png". A name in this list must therefore end in a
    // four-character extension. The images are moved out, which leaves the local list spent.
    for (SpriteFile& sprite : sprites)
        AddDayAndNight(all, sprite.name.substr(0, sprite.name.size() - 4), std::move(sprite.image));
}
