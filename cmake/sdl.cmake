# SPDX-License-Identifier: GPL-3.0-or-later
# The window backend: SDL2 for the window, drawing, fonts, pictures and sound. Only this library sees SDL;
# it knows the engine layer and no game rules.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_ttf REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_mixer REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(SDL2_image REQUIRED IMPORTED_TARGET SDL2_image)
# Text: the bidirectional order (FriBidi), each run's script (HarfBuzz's Unicode data), fonts by family and
# language (fontconfig).
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)

file(GLOB KINNOLI_SDL_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/backends/sdl/*.cpp
  ${PROJECT_SOURCE_DIR}/src/backends/sdl/paint/*.cpp)
add_library(kinnoli_sdl STATIC ${KINNOLI_SDL_SOURCES})
# Imported targets' include folders are SYSTEM for their users, so SDL's own casts in macros stay quiet.
target_link_libraries(kinnoli_sdl
  PUBLIC kinnoli_platform PkgConfig::SDL2 PkgConfig::SDL2_ttf PkgConfig::SDL2_mixer PkgConfig::SDL2_image
  PRIVATE PkgConfig::FRIBIDI PkgConfig::HARFBUZZ PkgConfig::FONTCONFIG kinnoli_warnings)
# A build without them (the browser's) takes simpler stand-ins: see text_runs.cpp and fonts.cpp.
target_compile_definitions(kinnoli_sdl PRIVATE KINNOLI_HAVE_FRIBIDI=1 KINNOLI_HAVE_FONTCONFIG=1)
target_link_libraries(kinnoli PRIVATE kinnoli_sdl)

# tests/ and bench/ are added after this file: link them once the whole project is read.
function(_kinnoli_link_sdl_users)
  if(TARGET kinnoli_tests)
    target_link_libraries(kinnoli_tests PRIVATE kinnoli_sdl)
  endif()
  foreach(bench render_bench persistent_games_bench staged_bench cardmatch_puzzle_bench collection_bench)
    if(TARGET ${bench})
      target_link_libraries(${bench} PRIVATE kinnoli_sdl)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER CALL _kinnoli_link_sdl_users)
