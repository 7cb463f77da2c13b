# SPDX-License-Identifier: GPL-3.0-or-later
# Clip files shared by the generators and the clip checks: Ogg Vorbis in and out, the clip index and
# loudness.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KINNOLI_VORBIS REQUIRED IMPORTED_TARGET vorbisenc vorbisfile vorbis ogg)

add_library(kinnoli_clips STATIC ${PROJECT_SOURCE_DIR}/tools/clips/clip_files.cpp
  ${PROJECT_SOURCE_DIR}/tools/clips/loudness.cpp)
target_include_directories(kinnoli_clips PUBLIC ${PROJECT_SOURCE_DIR}/tools/clips)
target_link_libraries(kinnoli_clips PUBLIC PkgConfig::KINNOLI_VORBIS PRIVATE kinnoli_warnings)
# Encoding at -O0 (sanitizer builds) would make every build wait on the clips.
target_compile_options(kinnoli_clips PRIVATE -O2)

function(_kinnoli_clips_tests)
  if(TARGET kinnoli_tests)
    target_link_libraries(kinnoli_tests PRIVATE kinnoli_clips)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _kinnoli_clips_tests)
