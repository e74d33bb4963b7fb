# The GDI-like canvas and system colours over QPainter (Qt builds only).
if(NOT QUENLO_STD_ONLY)
  add_library(quenlo_canvas STATIC
    ${CMAKE_CURRENT_LIST_DIR}/SystemColors.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GdiCanvasText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GdiCanvas.cpp)
  quenlo_layer_includes(quenlo_canvas platform)
  target_link_libraries(quenlo_canvas PUBLIC quenlo_platform_types Qt6::Widgets)
endif()
