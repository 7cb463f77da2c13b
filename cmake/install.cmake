# `cmake --install`: the binary, the generated assets where Assets::FindRoot looks for an installed copy
# (PREFIX/share/kinnoli/assets beside PREFIX/bin), and the desktop entry with its icon.
set(KINNOLI_ICON ${PROJECT_SOURCE_DIR}/assets/icons/kinnoli.svg)

# The window shows the same icon, read from the asset folder so the build tree and an install agree.
add_custom_command(
  OUTPUT ${KINNOLI_ASSET_DIR}/icons/kinnoli.svg
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KINNOLI_ICON} ${KINNOLI_ASSET_DIR}/icons/kinnoli.svg
  DEPENDS ${KINNOLI_ICON}
  COMMENT "Copying the window icon")
add_custom_target(kinnoli_icon DEPENDS ${KINNOLI_ASSET_DIR}/icons/kinnoli.svg)
add_dependencies(kinnoli_assets kinnoli_icon)

install(TARGETS kinnoli RUNTIME DESTINATION bin)
install(DIRECTORY ${KINNOLI_ASSET_DIR}/ DESTINATION share/kinnoli/assets)
install(FILES ${PROJECT_SOURCE_DIR}/assets/kinnoli.desktop DESTINATION share/applications)
install(FILES ${KINNOLI_ICON} DESTINATION share/icons/hicolor/scalable/apps)
