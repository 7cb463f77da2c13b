# SPDX-License-Identifier: GPL-3.0-or-later
# Sound effects and music, synthesized at build time into ${KINNOLI_ASSET_DIR}/sfx and /music as Ogg Vorbis,
# their lengths listed in ${KINNOLI_ASSET_DIR}/sfx.index.
add_library(kinnoli_synth STATIC ${PROJECT_SOURCE_DIR}/tools/sfx/synth.cpp)
target_include_directories(kinnoli_synth PUBLIC ${PROJECT_SOURCE_DIR}/tools/sfx)
target_link_libraries(kinnoli_synth PRIVATE kinnoli_warnings)
# Rendering at -O0 (sanitizer builds) would make every build wait on the music.
target_compile_options(kinnoli_synth PRIVATE -O2)

add_executable(kinnoli_sfx_gen ${PROJECT_SOURCE_DIR}/tools/sfx/sfx_gen.cpp)
target_link_libraries(kinnoli_sfx_gen PRIVATE kinnoli_synth kinnoli_clips kinnoli_warnings Threads::Threads)

set(_kinnoli_sfx_files ${KINNOLI_ASSET_DIR}/sfx.index)
foreach(clip pop oo splash honk swish suction click crack merge drop sparkle cheer)
  list(APPEND _kinnoli_sfx_files ${KINNOLI_ASSET_DIR}/sfx/${clip}.ogg)
endforeach()
foreach(track track_0 track_1 track_2 lullaby)
  list(APPEND _kinnoli_sfx_files ${KINNOLI_ASSET_DIR}/music/${track}.ogg)
endforeach()

# The generator leaves unchanged files alone, so the stamp (not the clips) tells the build it ran.
set(_kinnoli_sfx_stamp ${CMAKE_BINARY_DIR}/kinnoli_sfx.stamp)
add_custom_command(
  OUTPUT ${_kinnoli_sfx_stamp}
  BYPRODUCTS ${_kinnoli_sfx_files}
  COMMAND kinnoli_sfx_gen ${KINNOLI_ASSET_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${_kinnoli_sfx_stamp}
  DEPENDS kinnoli_sfx_gen
  COMMENT "Synthesizing sound effects and music"
  VERBATIM)
add_custom_target(kinnoli_sfx DEPENDS ${_kinnoli_sfx_stamp})
add_dependencies(kinnoli_assets kinnoli_sfx)

# tests/ is added after this file, so the test target is reached once the whole tree is read.
function(_kinnoli_sfx_tests)
  if(TARGET kinnoli_tests)
    target_compile_definitions(kinnoli_tests PRIVATE KINNOLI_SFX_ASSET_DIR="${KINNOLI_ASSET_DIR}")
    target_link_libraries(kinnoli_tests PRIVATE kinnoli_synth)
    add_dependencies(kinnoli_tests kinnoli_sfx)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _kinnoli_sfx_tests)
