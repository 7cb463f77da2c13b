# SPDX-License-Identifier: GPL-3.0-or-later
# The translations of po/: each language's catalogue compiled into the asset folder
# (locale/LANG/LC_MESSAGES/kinnoli.mo, read by the game at run time, the page's build included), and the
# desktop entry and the metainfo with every language's texts merged in. KINNOLI_DESKTOP and
# KINNOLI_METAINFO name the merged files for install.cmake.
find_program(MSGFMT msgfmt REQUIRED)  # Debian gettext
set(KINNOLI_APP_ID app.kinnoli.Kinnoli)
set(_po ${PROJECT_SOURCE_DIR}/po)
file(STRINGS ${_po}/LINGUAS _linguas REGEX "^[^#]")
string(REGEX REPLACE "[ \t]+" ";" _linguas "${_linguas}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_po}/LINGUAS)

set(_catalogues)
set(_po_files)
foreach(lang IN LISTS _linguas)
  set(_mo ${KINNOLI_ASSET_DIR}/locale/${lang}/LC_MESSAGES/kinnoli.mo)
  add_custom_command(
    OUTPUT ${_mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KINNOLI_ASSET_DIR}/locale/${lang}/LC_MESSAGES
    COMMAND ${MSGFMT} --check -o ${_mo} ${_po}/${lang}.po
    DEPENDS ${_po}/${lang}.po
    COMMENT "Compiling the ${lang} catalogue")
  list(APPEND _catalogues ${_mo})
  list(APPEND _po_files ${_po}/${lang}.po)
endforeach()

# The desktop entry and the metainfo: every language's texts from the same catalogues. English is their
# own text, so the merge reads the others only, through a folder of links with its own LINGUAS.
set(_merge ${CMAKE_BINARY_DIR}/po/merge)
file(MAKE_DIRECTORY ${_merge})
set(_merge_linguas ${_linguas})
list(REMOVE_ITEM _merge_linguas en)
foreach(lang IN LISTS _merge_linguas)
  file(CREATE_LINK ${_po}/${lang}.po ${_merge}/${lang}.po SYMBOLIC)
endforeach()
list(JOIN _merge_linguas " " _merge_list)
file(CONFIGURE OUTPUT ${_merge}/LINGUAS CONTENT "${_merge_list}\n")
set(KINNOLI_DESKTOP ${CMAKE_BINARY_DIR}/${KINNOLI_APP_ID}.desktop)
add_custom_command(
  OUTPUT ${KINNOLI_DESKTOP}
  COMMAND ${MSGFMT} --desktop --template=${PROJECT_SOURCE_DIR}/assets/kinnoli.desktop.in -d ${_merge}
          -o ${KINNOLI_DESKTOP}
  DEPENDS ${PROJECT_SOURCE_DIR}/assets/kinnoli.desktop.in ${_po_files} ${_po}/LINGUAS
  COMMENT "Translating the desktop entry")
# The metainfo carries the version given to project(); its translation rules are found by its file name.
set(_metainfo_template ${CMAKE_BINARY_DIR}/po/${KINNOLI_APP_ID}.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/assets/kinnoli.metainfo.xml.in ${_metainfo_template} @ONLY)
set(KINNOLI_METAINFO ${CMAKE_BINARY_DIR}/${KINNOLI_APP_ID}.metainfo.xml)
add_custom_command(
  OUTPUT ${KINNOLI_METAINFO}
  COMMAND ${MSGFMT} --xml --template=${_metainfo_template} -d ${_merge} -o ${KINNOLI_METAINFO}
  DEPENDS ${_metainfo_template} ${_po_files} ${_po}/LINGUAS
  COMMENT "Translating the metainfo")
add_custom_target(kinnoli_translations ALL DEPENDS ${_catalogues} ${KINNOLI_DESKTOP} ${KINNOLI_METAINFO})
add_dependencies(kinnoli_assets kinnoli_translations)

# Every language has every message of the sources, translated (scripts/translations.sh check).
function(_kinnoli_translation_tests)
  if(NOT KINNOLI_TESTS)
    return()
  endif()
  find_program(XGETTEXT xgettext)
  if(XGETTEXT)
    add_test(NAME TranslationsAreComplete COMMAND ${PROJECT_SOURCE_DIR}/scripts/translations.sh check)
  endif()
endfunction()
cmake_language(DEFER CALL _kinnoli_translation_tests)
