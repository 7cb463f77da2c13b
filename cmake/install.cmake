# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --install`: the binary (stripped only with `cmake --install --strip`), the generated assets, the
# desktop entry with its icons, the AppStream metainfo, the man page and the copyright notes, laid out by
# GNUInstallDirs. Two components, one per Debian package: `program` (kinnoli) and `data` (kinnoli-data,
# the same on every architecture).
set(KINNOLI_ICON ${PROJECT_SOURCE_DIR}/assets/icons/kinnoli.svg)
set(KINNOLI_APP_ID app.kinnoli.Kinnoli)
# The installed data has a folder of its own, never the players' folder ($XDG_DATA_HOME/kinnoli): with the
# prefix ~/.local the two would be one, and removing a player's data to start afresh would take the sounds.
set(KINNOLI_INSTALL_ASSETS ${CMAKE_INSTALL_DATADIR}/kinnoli-data)

# The game looks for its assets beside its real location first (an install moved as a whole), then in the
# data folder this build is configured for. Only assets.cpp sees these, so a new prefix rebuilds one file.
file(RELATIVE_PATH _kinnoli_relative_assets ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${KINNOLI_INSTALL_ASSETS})
set_property(SOURCE ${PROJECT_SOURCE_DIR}/src/platform/media/assets.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  KINNOLI_CONFIGURED_ASSETS="${CMAKE_INSTALL_PREFIX}/${KINNOLI_INSTALL_ASSETS}"
  KINNOLI_RELATIVE_ASSETS="${_kinnoli_relative_assets}")

# The window shows the same icon, and the parents' corner opens the privacy page from disk: both are read
# from the asset folder, so the build tree and an install agree.
set(_kinnoli_copied)
foreach(_pair "${KINNOLI_ICON}|icons/kinnoli.svg" "${PROJECT_SOURCE_DIR}/assets/privacy.html|privacy.html")
  string(REPLACE "|" ";" _pair "${_pair}")
  list(GET _pair 0 _source)
  list(GET _pair 1 _target)
  add_custom_command(
    OUTPUT ${KINNOLI_ASSET_DIR}/${_target}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_source} ${KINNOLI_ASSET_DIR}/${_target}
    DEPENDS ${_source}
    COMMENT "Copying ${_target} into the asset folder")
  list(APPEND _kinnoli_copied ${KINNOLI_ASSET_DIR}/${_target})
endforeach()
add_custom_target(kinnoli_icon DEPENDS ${_kinnoli_copied})
add_dependencies(kinnoli_assets kinnoli_icon)

# The menus' bitmap icons, drawn from the SVG at build time (Debian: librsvg2-bin).
find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert is needed to draw the menu icons: install the Debian package librsvg2-bin "
                      "(scripts/install-deps.sh does)")
endif()
set(KINNOLI_ICON_SIZES 48 64 128 256 512)
set(_kinnoli_pngs)
foreach(_size IN LISTS KINNOLI_ICON_SIZES)
  set(_png ${CMAKE_BINARY_DIR}/icons/${_size}x${_size}/kinnoli.png)
  add_custom_command(
    OUTPUT ${_png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${_size}x${_size}
    COMMAND ${RSVG_CONVERT} --width ${_size} --height ${_size} --output ${_png} ${KINNOLI_ICON}
    DEPENDS ${KINNOLI_ICON}
    COMMENT "Drawing the ${_size} px icon")
  list(APPEND _kinnoli_pngs ${_png})
endforeach()
add_custom_target(kinnoli_icons ALL DEPENDS ${_kinnoli_pngs})

# The desktop entry and the metainfo (KINNOLI_DESKTOP, KINNOLI_METAINFO) are made with their translations
# by translations.cmake; man pages and the changelog are shipped compressed.
find_program(GZIP gzip REQUIRED)
set(_kinnoli_compressed)
foreach(_pair "docs/kinnoli.6|kinnoli.6.gz" "CHANGELOG|changelog.gz")
  string(REPLACE "|" ";" _pair "${_pair}")
  list(GET _pair 0 _source)
  list(GET _pair 1 _target)
  # -n leaves the time stamp out, so the same source gives the same package.
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/${_target}
    COMMAND ${GZIP} -9n -c ${PROJECT_SOURCE_DIR}/${_source} > ${CMAKE_BINARY_DIR}/${_target}
    DEPENDS ${PROJECT_SOURCE_DIR}/${_source}
    COMMENT "Compressing ${_source}")
  list(APPEND _kinnoli_compressed ${CMAKE_BINARY_DIR}/${_target})
endforeach()
add_custom_target(kinnoli_docs ALL DEPENDS ${_kinnoli_compressed})

# Relocations resolved at start and then read-only, as distributions harden their binaries.
target_link_options(kinnoli PRIVATE LINKER:-z,relro,-z,now)
# The symbols stay: stripping is the packager's choice (`cmake --install --strip`, scripts/package.sh).
install(TARGETS kinnoli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
# Menu files go where desktops look for them, under DATAROOTDIR, even when DATADIR is share/games.
install(FILES ${KINNOLI_DESKTOP} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications
        RENAME ${KINNOLI_APP_ID}.desktop COMPONENT program)
install(FILES ${KINNOLI_METAINFO} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo COMPONENT program)
install(FILES ${CMAKE_BINARY_DIR}/kinnoli.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT program)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT program)
install(FILES ${PROJECT_SOURCE_DIR}/COPYRIGHT DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright
        COMPONENT program)
# The system-wide settings, every line commented out: /etc for an install in /usr (where the game looks,
# KINNOLI_SYSCONFDIR), PREFIX/etc otherwise; decided as the install runs, so --prefix ~/.local stays home.
install(CODE "set(_etc \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_SYSCONFDIR}\")
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(_etc /etc)
  endif()
  file(INSTALL \"${PROJECT_SOURCE_DIR}/assets/kinnoli.conf\" DESTINATION \"\${_etc}\")" COMPONENT program)

install(DIRECTORY ${KINNOLI_ASSET_DIR}/ DESTINATION ${KINNOLI_INSTALL_ASSETS} COMPONENT data)
set(_kinnoli_icon_root ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor)
install(FILES ${KINNOLI_ICON} DESTINATION ${_kinnoli_icon_root}/scalable/apps COMPONENT data)
foreach(_size IN LISTS KINNOLI_ICON_SIZES)
  install(FILES ${CMAKE_BINARY_DIR}/icons/${_size}x${_size}/kinnoli.png
          DESTINATION ${_kinnoli_icon_root}/${_size}x${_size}/apps COMPONENT data)
endforeach()
# Every package carries its own copyright and changelog.
set(_kinnoli_data_docs ${CMAKE_INSTALL_DATAROOTDIR}/doc/kinnoli-data)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${_kinnoli_data_docs} COMPONENT data)
install(FILES ${PROJECT_SOURCE_DIR}/COPYRIGHT DESTINATION ${_kinnoli_data_docs} RENAME copyright COMPONENT data)

# `cmake --build DIR --target uninstall` removes what the last `cmake --install` put in place, and the
# folders that leaves empty.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DKINNOLI_MANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
  COMMENT "Removing what install_manifest.txt lists"
  VERBATIM)

# The metadata files must pass their validators wherever these are installed (the test set has them).
# Deferred: testing is switched on after this file is read.
function(_kinnoli_metadata_tests)
  if(NOT KINNOLI_TESTS)
    return()
  endif()
  find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
  find_program(APPSTREAMCLI appstreamcli)
  if(DESKTOP_FILE_VALIDATE)
    add_test(NAME DesktopEntryIsValid
             COMMAND ${DESKTOP_FILE_VALIDATE} ${KINNOLI_DESKTOP})
  endif()
  if(APPSTREAMCLI)
    add_test(NAME MetainfoIsValid COMMAND ${APPSTREAMCLI} validate --no-net --explain ${KINNOLI_METAINFO})
  endif()
  # A new version in project() wants its entry at the top of the changelog the package ships.
  add_test(NAME ChangelogStartsWithThisVersion
           COMMAND sh -c "head -n 1 \"$1\" | grep -qF \"kinnoli (${PROJECT_VERSION})\"" sh
                   ${PROJECT_SOURCE_DIR}/CHANGELOG)
  # The same formatting check lintian makes: any warning from groff fails.
  find_program(MAN_COMMAND man)
  if(MAN_COMMAND)
    add_test(NAME ManPageFormatsWithoutWarnings
             COMMAND sh -c "${MAN_COMMAND} --warnings -E UTF-8 -l -Tutf8 -Z \"$1\" 2>&1 >/dev/null" sh
                     ${PROJECT_SOURCE_DIR}/docs/kinnoli.6)
    set_tests_properties(ManPageFormatsWithoutWarnings PROPERTIES
      ENVIRONMENT "LC_ALL=C.UTF-8;MANROFFSEQ=;MANWIDTH=80" FAIL_REGULAR_EXPRESSION ".")
  endif()
  # Every option --help lists is in the man page.
  add_test(NAME ManPageNamesEveryHelpOption
           COMMAND ${CMAKE_COMMAND} -DKINNOLI_BIN=$<TARGET_FILE:kinnoli> -DKINNOLI_MAN=${PROJECT_SOURCE_DIR}/docs/kinnoli.6
                   -P ${PROJECT_SOURCE_DIR}/tests/man_page_options.cmake)
endfunction()
cmake_language(DEFER CALL _kinnoli_metadata_tests)
