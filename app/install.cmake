# Desktop integration for `make install` and the Debian package: the program, its menu
# entry, its icon in every size, MIME types for *.tmx and *.tmx.gz so the file manager
# offers "Open with Quenlo", the manual page and the software centre's metadata.
set(QUENLO_ASSETS ${PROJECT_SOURCE_DIR}/assets)

# Compresses a document for installing (gzip -9n: smallest, no timestamp, so the same
# source gives the same bytes); redone whenever the source changes.
function(quenlo_gzip_doc src dst)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${src})
  execute_process(COMMAND gzip -9n -c ${src} OUTPUT_FILE ${dst} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot compress ${src}")
  endif()
endfunction()

install(FILES ${QUENLO_ASSETS}/quenlo.desktop DESTINATION share/applications)
install(FILES ${QUENLO_ASSETS}/quenlo-tmx.xml DESTINATION share/mime/packages)
install(FILES ${QUENLO_ASSETS}/io.github.quenlo.Quenlo.metainfo.xml DESTINATION share/metainfo)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${QUENLO_ASSETS}/icon/quenlo-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME quenlo.png)
endforeach()
install(FILES ${QUENLO_ASSETS}/icon/quenlo.svg DESTINATION share/icons/hicolor/scalable/apps)
quenlo_gzip_doc(${QUENLO_ASSETS}/quenlo.1 ${CMAKE_CURRENT_BINARY_DIR}/quenlo.1.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/quenlo.1.gz DESTINATION share/man/man1)

# Refresh the desktop's caches when installing into the live system (not into a staging
# DESTDIR: a package leaves that to the dpkg triggers of the cache owners).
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
