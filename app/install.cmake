# Desktop integration for `make install`: the program, its menu entry, its icon in
# every size, and a MIME type for *.tmx so the file manager offers "Open with Quenlo".
set(QUENLO_ASSETS ${PROJECT_SOURCE_DIR}/assets)
install(FILES ${QUENLO_ASSETS}/quenlo.desktop DESTINATION share/applications)
install(FILES ${QUENLO_ASSETS}/quenlo-tmx.xml DESTINATION share/mime/packages)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${QUENLO_ASSETS}/icon/quenlo-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME quenlo.png)
endforeach()
# Refresh the desktop's caches when installing into the live system (not into a staging DESTDIR).
install(CODE [[
  if("$ENV{DESTDIR}" STREQUAL "")
    find_program(QUENLO_UPDATE_MIME update-mime-database)
    if(QUENLO_UPDATE_MIME)
      execute_process(COMMAND ${QUENLO_UPDATE_MIME} "${CMAKE_INSTALL_PREFIX}/share/mime")
    endif()
    find_program(QUENLO_UPDATE_DESKTOP update-desktop-database)
    if(QUENLO_UPDATE_DESKTOP)
      execute_process(COMMAND ${QUENLO_UPDATE_DESKTOP} "${CMAKE_INSTALL_PREFIX}/share/applications")
    endif()
    find_program(QUENLO_UPDATE_ICONS gtk-update-icon-cache)
    if(QUENLO_UPDATE_ICONS AND EXISTS "${CMAKE_INSTALL_PREFIX}/share/icons/hicolor/index.theme")
      execute_process(COMMAND ${QUENLO_UPDATE_ICONS} -q -t "${CMAKE_INSTALL_PREFIX}/share/icons/hicolor")
    endif()
  endif()
]])
