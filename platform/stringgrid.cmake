# Grid geometry (standard library): section sizes with prefix sums.
add_library(quenlo_gridgeom STATIC ${CMAKE_CURRENT_SOURCE_DIR}/GridGeometry.cpp)
quenlo_layer_includes(quenlo_gridgeom platform)
target_link_libraries(quenlo_gridgeom PUBLIC quenlo_platform_types)

# A grid's cell texts over a cell source (standard library): row order, column map, overlay.
add_library(quenlo_gridcells STATIC ${CMAKE_CURRENT_SOURCE_DIR}/GridCells.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/HiddenColumns.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/TextTableSource.cpp)
quenlo_layer_includes(quenlo_gridcells platform)

if(NOT QUENLO_STD_ONLY)
  # The string-grid widget.
  add_library(quenlo_stringgrid STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/StringGrid.cpp ${CMAKE_CURRENT_SOURCE_DIR}/StringGridView.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/StringGridInput.cpp ${CMAKE_CURRENT_SOURCE_DIR}/StringGridColumns.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/StringGridAccessible.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/StringGrid.h)
  quenlo_layer_includes(quenlo_stringgrid platform)
  target_link_libraries(quenlo_stringgrid PUBLIC quenlo_gridgeom quenlo_gridcells quenlo_canvas Qt6::Widgets)
endif()
