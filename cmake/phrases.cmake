# SPDX-License-Identifier: GPL-3.0-or-later
# The phrases are written on screen too (the animal-name cards): the tables of assets/voice/ go into the game
# as text, so what a card says is what the voice says. Every build has them, the browser's too; the file
# is rewritten only when a table changes.
set(_kinnoli_phrase_cpp "// Generated from assets/voice/<locale>.tsv by cmake/phrases.cmake.\n")
string(APPEND _kinnoli_phrase_cpp "#include \"voice/phrase_texts.h\"\n\nnamespace Kinnoli {\n")
string(APPEND _kinnoli_phrase_cpp "const std::vector<PhraseTable>& PhraseTexts::Tables() {\n")
string(APPEND _kinnoli_phrase_cpp "  static const std::vector<PhraseTable> tables = {\n")
file(GLOB _kinnoli_phrase_tables CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/voice/*.tsv)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_kinnoli_phrase_tables})
foreach(_table IN LISTS _kinnoli_phrase_tables)
  get_filename_component(_name ${_table} NAME_WLE)
  if(NOT _name STREQUAL "animal_calls")
    file(READ ${_table} _text)
    string(APPEND _kinnoli_phrase_cpp "      {\"${_name}\", R\"kinnoli_table(${_text})kinnoli_table\"},\n")
  endif()
endforeach()
string(APPEND _kinnoli_phrase_cpp "  };\n  return tables;\n}\n}  // namespace Kinnoli\n")
set(_kinnoli_phrase_source ${CMAKE_BINARY_DIR}/generated/phrase_tables.cpp)
file(CONFIGURE OUTPUT ${_kinnoli_phrase_source} CONTENT "${_kinnoli_phrase_cpp}" @ONLY)
target_sources(kinnoli_game PRIVATE ${_kinnoli_phrase_source})
