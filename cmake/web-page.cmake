# SPDX-License-Identifier: GPL-3.0-or-later
# The page: the SDL backend and the web platform layer linked into index.html/.js/.wasm, with the assets
# of a native build, the fonts, the web app manifest and the service worker beside it.
set(KINNOLI_WEB_ASSETS "" CACHE PATH "Packed assets of a native build (sounds, music, icon; the voices come in packs)")
if(NOT KINNOLI_WEB_ASSETS OR NOT IS_DIRECTORY ${KINNOLI_WEB_ASSETS}/sfx)
  message(FATAL_ERROR "KINNOLI_WEB_ASSETS must name a native build's assets folder (scripts/web.sh makes one)")
endif()
set(_web_lib ${KINNOLI_WEB_PREFIX}/lib)

# The window's run loop (app.cpp) blocks and paces itself; the page has its own, driven by the browser.
file(GLOB KINNOLI_SDL_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/backends/sdl/*.cpp
  ${PROJECT_SOURCE_DIR}/src/backends/sdl/paint/*.cpp)
list(REMOVE_ITEM KINNOLI_SDL_SOURCES ${PROJECT_SOURCE_DIR}/src/backends/sdl/app.cpp)
file(GLOB KINNOLI_WEB_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/backends/web/*.cpp)
add_library(kinnoli_sdl STATIC ${KINNOLI_SDL_SOURCES} ${KINNOLI_WEB_SOURCES})
# -I, not -isystem: emscripten puts its own old SDL headers on the system path, and ours must win.
target_include_directories(kinnoli_sdl BEFORE PUBLIC ${KINNOLI_WEB_PREFIX}/include/SDL2
  ${KINNOLI_WEB_PREFIX}/include/harfbuzz ${KINNOLI_WEB_PREFIX}/include)
target_link_libraries(kinnoli_sdl PUBLIC kinnoli_platform
  ${_web_lib}/libSDL2_ttf.a ${_web_lib}/libSDL2_mixer.a ${_web_lib}/libSDL2_image.a ${_web_lib}/libSDL2.a
  ${_web_lib}/libharfbuzz.a ${_web_lib}/libfreetype.a ${_web_lib}/libpng16.a ${_web_lib}/libz.a
  PRIVATE kinnoli_warnings)
target_link_libraries(kinnoli PRIVATE kinnoli_sdl)

# Files the game reads, at the paths it reads them from: the assets where KINNOLI_ASSETS points, the fonts
# where Debian puts them.
set(_web_fonts
  /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  /usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf
  /usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf)
# KINNOLI_WEB_FONTS: a folder of the same fonts cut to the glyphs the game draws (scripts/web-fonts.py),
# packed in their place; a font not there goes whole.
set(KINNOLI_WEB_FONTS "" CACHE PATH "The page's fonts cut to the game's glyphs, by file name")
set(_web_files "--preload-file ${KINNOLI_WEB_ASSETS}@/assets")
foreach(font IN LISTS _web_fonts)
  get_filename_component(_font_name ${font} NAME)
  if(KINNOLI_WEB_FONTS AND EXISTS ${KINNOLI_WEB_FONTS}/${_font_name})
    string(APPEND _web_files " --preload-file ${KINNOLI_WEB_FONTS}/${_font_name}@${font}")
  elseif(EXISTS ${font})
    string(APPEND _web_files " --preload-file ${font}@${font}")
  else()
    message(WARNING "font ${font} not found: the page goes without it")
  endif()
endforeach()

set(_web_dir ${PROJECT_SOURCE_DIR}/src/backends/web)
set_target_properties(kinnoli PROPERTIES OUTPUT_NAME index SUFFIX .html
  LINK_DEPENDS "${_web_dir}/shell.html;${_web_dir}/pre.js;${_web_dir}/library-funcs.json")
target_link_options(kinnoli PRIVATE
  "SHELL:${_web_files}"
  "SHELL:--shell-file ${_web_dir}/shell.html"
  "SHELL:--pre-js ${_web_dir}/pre.js"
  -sMINIFY_HTML=0
  -sPTHREAD_POOL_SIZE=5
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=268435456
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  -sEXIT_RUNTIME=0
  -sENVIRONMENT=web,worker
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  # SDL's audio calls these JS helpers; named from a file, as a '$' would not survive the shell.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_web_dir}/library-funcs.json
  # The mixer's device is opened through sound_out.cpp, which plays it through an audio worklet.
  -Wl,--wrap=SDL_OpenAudioDevice -Wl,--wrap=SDL_PauseAudioDevice -Wl,--wrap=SDL_CloseAudioDevice)

# Beside the page: manifest, icon, the sound worklet and the privacy page; scripts/web-publish.py names
# them by their content (the privacy page keeps its name: the game opens it by name), draws the PNG icons
# and writes the service worker.
foreach(file manifest.webmanifest sound-worklet.js)
  configure_file(${_web_dir}/${file} ${CMAKE_BINARY_DIR}/${file} COPYONLY)
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/assets/icons/kinnoli.svg ${CMAKE_BINARY_DIR}/icon.svg COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/assets/privacy.html ${CMAKE_BINARY_DIR}/privacy.html COPYONLY)
