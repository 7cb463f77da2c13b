# SPDX-License-Identifier: GPL-3.0-or-later
# Voice clips: every row of assets/voice/<locale>.tsv is spoken into ${KINNOLI_ASSET_DIR}/voice/<locale>/*.ogg
# at build time (the animal calls at the pitches of assets/voice/animal_calls.tsv), by a Piper voice where
# tools/voice/piper_voices.tsv names one and its model is at hand, else by espeak-ng. The lengths go into
# ${KINNOLI_ASSET_DIR}/voice.index, what spoke each locale into voice.manifest beside it.
find_program(ESPEAK_NG espeak-ng)
if(NOT ESPEAK_NG)
  message(FATAL_ERROR "espeak-ng is needed to build the voice clips: install the Debian package espeak-ng "
                      "(scripts/install-deps.sh does)")
endif()

set(KINNOLI_VOICE_ENGINE auto CACHE STRING
    "auto: Piper where its model is at hand, else espeak-ng; piper: fail without it; espeak: offline, Debian only")
set_property(CACHE KINNOLI_VOICE_ENGINE PROPERTY STRINGS auto piper espeak)
set(KINNOLI_VOICE_MODELS "" CACHE PATH "Folder with Piper voices (VOICE.onnx and VOICE.onnx.json), looked in before the hub")
# Like the web build's library cache: outside the clone, kept between builds and CI runs.
if(DEFINED ENV{KINNOLI_VOICE_CACHE})
  set(_kinnoli_voice_cache $ENV{KINNOLI_VOICE_CACHE})
elseif("$ENV{USER}" STREQUAL "root" OR "$ENV{HOME}" STREQUAL "/root")
  set(_kinnoli_voice_cache /var/cache/kinnoli-voice)
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(_kinnoli_voice_cache $ENV{XDG_CACHE_HOME}/kinnoli-voice)
else()
  set(_kinnoli_voice_cache $ENV{HOME}/.cache/kinnoli-voice)
endif()
set(KINNOLI_VOICE_CACHE ${_kinnoli_voice_cache} CACHE PATH
    "Piper's Python environment, the models fetched from the hub and the phrases already spoken")
if(NOT KINNOLI_VOICE_ENGINE MATCHES "^(auto|piper|espeak)$")
  message(FATAL_ERROR "KINNOLI_VOICE_ENGINE must be auto, piper or espeak, not '${KINNOLI_VOICE_ENGINE}'")
endif()

set(_kinnoli_voice_engine ${KINNOLI_VOICE_ENGINE})
set(_kinnoli_piper_args)
if(NOT _kinnoli_voice_engine STREQUAL "espeak")
  # Debian's Python first: it has the venv module (python3-venv) that the Piper side is installed into.
  find_program(KINNOLI_VOICE_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
  find_program(KINNOLI_VOICE_PYTHON python3)
  find_program(KINNOLI_RUBBERBAND rubberband)
  if(NOT KINNOLI_VOICE_PYTHON OR NOT KINNOLI_RUBBERBAND)
    set(_why "Piper needs python3 and rubberband (Debian: python3-venv, rubberband-cli; scripts/install-deps.sh)")
    if(_kinnoli_voice_engine STREQUAL "piper")
      message(FATAL_ERROR "KINNOLI_VOICE_ENGINE=piper: ${_why}")
    endif()
    message(STATUS "Voices: espeak-ng only: ${_why}")
    set(_kinnoli_voice_engine espeak)
  else()
    set(_kinnoli_piper_args --piper-voices ${PROJECT_SOURCE_DIR}/tools/voice/piper_voices.tsv
        --python ${KINNOLI_VOICE_PYTHON} --piper-script ${PROJECT_SOURCE_DIR}/tools/voice/piper_speak.py
        --cache ${KINNOLI_VOICE_CACHE} --rubberband ${KINNOLI_RUBBERBAND})
    if(KINNOLI_VOICE_MODELS)
      list(APPEND _kinnoli_piper_args --models ${KINNOLI_VOICE_MODELS})
    endif()
    message(STATUS "Voices: ${_kinnoli_voice_engine}: Piper where its model is at hand (cache ${KINNOLI_VOICE_CACHE})")
  endif()
endif()

add_executable(kinnoli_voice_gen tools/voice/generate_voice.cpp)
target_link_libraries(kinnoli_voice_gen PRIVATE Threads::Threads kinnoli_clips kinnoli_warnings)
# The voice check's measurements (tools/voice/voice_check.py).
add_executable(kinnoli_clip_levels tools/voice/clip_levels.cpp)
target_link_libraries(kinnoli_clip_levels PRIVATE kinnoli_clips kinnoli_warnings)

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
list(APPEND _kinnoli_voice_clips ${KINNOLI_ASSET_DIR}/voice.index ${KINNOLI_ASSET_DIR}/voice.manifest)

add_custom_command(
  OUTPUT ${_kinnoli_voice_clips}
  COMMAND kinnoli_voice_gen --espeak ${ESPEAK_NG} --tables ${KINNOLI_VOICE_TABLE_DIR}
          --out ${KINNOLI_ASSET_DIR} --work ${CMAKE_CURRENT_BINARY_DIR}
          --engine ${_kinnoli_voice_engine} ${_kinnoli_piper_args}
  DEPENDS ${_kinnoli_voice_tables} kinnoli_voice_gen ${PROJECT_SOURCE_DIR}/tools/voice/piper_voices.tsv
          ${PROJECT_SOURCE_DIR}/tools/voice/piper_speak.py ${PROJECT_SOURCE_DIR}/tools/voice/requirements.txt
  COMMENT "Speaking ${_kinnoli_voice_count} voice clips (engine ${_kinnoli_voice_engine})"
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
