# Sorting, clipboard text and the in-place editor of the grid.
add_library(quenlo_gridsort STATIC
  ${CMAKE_CURRENT_LIST_DIR}/uGridSort.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GridClipboard.cpp)
target_include_directories(quenlo_gridsort PUBLIC ${CMAKE_CURRENT_LIST_DIR})
