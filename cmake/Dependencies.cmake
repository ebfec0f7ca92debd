# Every package comes from Debian 12 (scripts/install-deps.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
# libstb-dev: image decoding and writing (headers included as <stb/...>).
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# libimgui-dev: the editor GUI; its static library holds the OpenGL 3 renderer.
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
find_package(OpenGL REQUIRED)
find_package(GLEW REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)

add_library(halvenor_deps INTERFACE)
target_link_libraries(halvenor_deps INTERFACE
    SDL2::SDL2 PkgConfig::SDL2_MIXER PkgConfig::STB PkgConfig::IMGUI GLEW::GLEW OpenGL::GL nlohmann_json::nlohmann_json)
