// fontgen <file>: writes the GUI library's built-in default font (the TTF
// bytes that AddFontDefault unpacks) to `file`, the game's
// "Data/Fonts/ProggyClean.ttf". The font ships inside the library, not as a
// file, so the build runs this instead of committing the bytes. The bytes go
// to a temporary beside the file that is then renamed over it, so builds
// running side by side never see half a font. Exit code 1 when the file could
// not be written.
#include <imgui.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>

namespace
{
// The default font's TTF bytes as the library unpacks them.
std::string DefaultFontBytes()
{
    ImGui::CreateContext();
    ImFontAtlas& fonts = *ImGui::GetIO().Fonts;
    fonts.AddFontDefault();
    const ImFontConfig& config = fonts.ConfigData[0];
    std::string bytes(static_cast<const char*>(config.FontData),
                      static_cast<std::size_t>(config.FontDataSize));
    ImGui::DestroyContext();
    return bytes;
}

bool WriteReplacing(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::path temporary = path;
    temporary += ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
            return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error)
        std::filesystem::remove(temporary, error);
    return !error;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: fontgen <file.ttf>\n";
        return 1;
    }
    const std::filesystem::path path = argv[1];
    const std::string bytes = DefaultFontBytes();
    if (bytes.empty())
    {
        std::cerr << "fontgen: the GUI library gave no default font\n";
        return 1;
    }
    std::error_code error;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    if (error || !WriteReplacing(path, bytes))
    {
        std::cerr << "fontgen: cannot write " << path.string() << "\n";
        return 1;
    }
    std::cout << path.string() << " " << bytes.size() << " bytes\n";
    return 0;
}
