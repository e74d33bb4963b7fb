# Markup parsing, inline codes, colour shades and row-height arithmetic (standard library).
add_library(quenlo_grid_core STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/CellMarkup.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/InlineCodes.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/GridShades.cpp)
target_include_directories(quenlo_grid_core PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(quenlo_grid_core PUBLIC quenlo_platform_types quenlo_util quenlo_tmx)

if(NOT QUENLO_STD_ONLY)
  # The grid control; the interaction code adds its sources to this target.
  add_library(quenlo_grid STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/orvGrid.h
    ${CMAKE_CURRENT_SOURCE_DIR}/orvGrid.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/CellMarkupCanvas.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/orvGridDraw.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/orvGridBevels.cpp)
  target_include_directories(quenlo_grid PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(quenlo_grid PUBLIC quenlo_grid_core quenlo_stringgrid quenlo_canvas Qt6::Widgets)
endif()
