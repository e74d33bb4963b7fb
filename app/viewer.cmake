# The viewer window and its forms (Qt Widgets).
set(CMAKE_AUTORCC ON)
add_library(quenlo_viewer STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Viewer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormFonts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fTmx_Main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fTmx_MainOpen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fTmx_MainProperties.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fTmx_MainFilter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FilterBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocumentSession.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatenessProbe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fTmx_MainDetails.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fTmx_MainChecks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChecksPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RowNarrowing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fTmx_MainLanguages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fLanguages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fTmx_MainInline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fTmx_MainHint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fFind.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fAbout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetailsView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UnitDetailsPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PropertiesDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutOfMemoryMessage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quenlo.qrc)
quenlo_layer_includes(quenlo_viewer app)
target_link_libraries(quenlo_viewer PUBLIC
  quenlo_viewer_core quenlo_cli quenlo_tmx quenlo_util quenlo_grid quenlo_msgbox quenlo_controls Qt6::Widgets)
