# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --install`: a stripped binary, the generated assets, the desktop entry with its icon, the AppStream
# metainfo, the man page and the copyright notes, laid out by GNUInstallDirs.
set(KINNOLI_ICON ${PROJECT_SOURCE_DIR}/assets/icons/kinnoli.svg)
set(KINNOLI_APP_ID app.kinnoli.Kinnoli)
set(KINNOLI_INSTALL_ASSETS ${CMAKE_INSTALL_DATADIR}/kinnoli/assets)

# The game looks for its assets beside its real location first (an install moved as a whole), then in the
# data folder this build is configured for. Only assets.cpp sees these, so a new prefix rebuilds one file.
file(RELATIVE_PATH _kinnoli_relative_assets ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/kinnoli/assets)
set_property(SOURCE ${PROJECT_SOURCE_DIR}/src/platform/media/assets.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  KINNOLI_CONFIGURED_ASSETS="${CMAKE_INSTALL_FULL_DATADIR}/kinnoli/assets"
  KINNOLI_RELATIVE_ASSETS="${_kinnoli_relative_assets}")

# The window shows the same icon, read from the asset folder so the build tree and an install agree.
add_custom_command(
  OUTPUT ${KINNOLI_ASSET_DIR}/icons/kinnoli.svg
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KINNOLI_ICON} ${KINNOLI_ASSET_DIR}/icons/kinnoli.svg
  DEPENDS ${KINNOLI_ICON}
  COMMENT "Copying the window icon")
add_custom_target(kinnoli_icon DEPENDS ${KINNOLI_ASSET_DIR}/icons/kinnoli.svg)
add_dependencies(kinnoli_assets kinnoli_icon)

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
install(TARGETS kinnoli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The symbols are a build's business: stripped, the binary is a tenth of its size. DESTDIR and a prefix given
# to `cmake --install --prefix` are read when the install runs.
if(CMAKE_STRIP)
  install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded --remove-section=.comment
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/kinnoli\" COMMAND_ERROR_IS_FATAL ANY)")
endif()
install(DIRECTORY ${KINNOLI_ASSET_DIR}/ DESTINATION ${KINNOLI_INSTALL_ASSETS})
install(FILES ${KINNOLI_DESKTOP} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KINNOLI_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${KINNOLI_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/kinnoli.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/COPYRIGHT DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The system-wide settings, every line commented out: /etc for an install in /usr (where the game looks,
# KINNOLI_SYSCONFDIR), PREFIX/etc otherwise; decided as the install runs, so --prefix ~/.local stays home.
install(CODE "set(_etc \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_SYSCONFDIR}\")
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(_etc /etc)
  endif()
  file(INSTALL \"${PROJECT_SOURCE_DIR}/assets/kinnoli.conf\" DESTINATION \"\${_etc}\")")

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
endfunction()
cmake_language(DEFER CALL _kinnoli_metadata_tests)
