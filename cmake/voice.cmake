# SPDX-License-Identifier: GPL-3.0-or-later
# Voice clips: espeak-ng speaks every row of assets/voice/<locale>.tsv (the animal calls at the pitches of
# assets/voice/animal_calls.tsv) into ${KINNOLI_ASSET_DIR}/voice/<locale>/*.ogg at build time, and lists
# their lengths in ${KINNOLI_ASSET_DIR}/voice.index.
find_program(ESPEAK_NG espeak-ng)
if(NOT ESPEAK_NG)
  message(FATAL_ERROR "espeak-ng is needed to build the voice clips: install the Debian package espeak-ng "
                      "(scripts/install-deps.sh does)")
endif()

add_executable(kinnoli_voice_gen tools/voice/generate_voice.cpp)
target_link_libraries(kinnoli_voice_gen PRIVATE Threads::Threads kinnoli_clips kinnoli_warnings)

set(KINNOLI_VOICE_TABLE_DIR ${PROJECT_SOURCE_DIR}/assets/voice)
file(GLOB _kinnoli_voice_tables CONFIGURE_DEPENDS ${KINNOLI_VOICE_TABLE_DIR}/*.tsv)
# The clip list comes from the tables' keys, so editing a table re-runs the configure step.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_kinnoli_voice_tables})

# Naming every clip as an output lets a deleted clip be rebuilt and `ninja clean` remove them all.
set(_kinnoli_voice_clips)
foreach(_table IN LISTS _kinnoli_voice_tables)
  get_filename_component(_name ${_table} NAME_WLE)
  if(_name STREQUAL "animal_calls")
    continue()  # pitches, not phrases
  endif()
  set(_folder voice/${_name})
  file(STRINGS ${_table} _rows ENCODING UTF-8 REGEX "^[a-z0-9_]+\t")
  foreach(_row IN LISTS _rows)
    # A ';' inside a text splits a row into several list items; only the first one starts with a key.
    if(_row MATCHES "^([a-z0-9_]+)\t")
      list(APPEND _kinnoli_voice_clips ${KINNOLI_ASSET_DIR}/${_folder}/${CMAKE_MATCH_1}.ogg)
    endif()
  endforeach()
endforeach()
list(LENGTH _kinnoli_voice_clips _kinnoli_voice_count)
list(APPEND _kinnoli_voice_clips ${KINNOLI_ASSET_DIR}/voice.index)

add_custom_command(
  OUTPUT ${_kinnoli_voice_clips}
  COMMAND kinnoli_voice_gen --espeak ${ESPEAK_NG} --tables ${KINNOLI_VOICE_TABLE_DIR}
          --out ${KINNOLI_ASSET_DIR} --work ${CMAKE_CURRENT_BINARY_DIR}
  DEPENDS ${_kinnoli_voice_tables} kinnoli_voice_gen
  COMMENT "Speaking ${_kinnoli_voice_count} voice clips with espeak-ng"
  VERBATIM)
add_custom_target(kinnoli_voice DEPENDS ${_kinnoli_voice_clips})
add_dependencies(kinnoli_assets kinnoli_voice)

# tests/ is added after this file, so its target only exists once the top directory is done.
function(_kinnoli_voice_tests)
  if(TARGET kinnoli_tests)
    target_compile_definitions(kinnoli_tests PRIVATE KINNOLI_VOICE_ASSET_DIR="${KINNOLI_ASSET_DIR}")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _kinnoli_voice_tests)
