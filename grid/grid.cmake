# Markup parsing, inline codes, colour shades and row-height arithmetic (standard library).
add_library(quenlo_grid_core STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/CellMarkup.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/InlineCodes.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/GridShades.cpp)
quenlo_layer_includes(quenlo_grid_core grid)
target_link_libraries(quenlo_grid_core PUBLIC quenlo_platform_types quenlo_util quenlo_tmx)

if(NOT QUENLO_STD_ONLY)
  # The grid control; the interaction code adds its sources to this target.
  add_library(quenlo_grid STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/orvGrid.h
    ${CMAKE_CURRENT_SOURCE_DIR}/orvGrid.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/CellMarkupCanvas.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/orvGridDraw.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/orvGridRowFit.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/orvGridBevels.cpp)
  quenlo_layer_includes(quenlo_grid grid)
  target_link_libraries(quenlo_grid PUBLIC quenlo_grid_core quenlo_stringgrid quenlo_canvas Qt6::Widgets)
endif()
