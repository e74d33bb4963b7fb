# Sorting, clipboard text and the in-place editor of the grid.
add_library(quenlo_gridsort STATIC
  ${CMAKE_CURRENT_LIST_DIR}/uGridSort.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RowSort.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RowSortKeys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SortTexts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GridClipboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SortJob.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CopyJob.cpp)
quenlo_layer_includes(quenlo_gridsort grid)
target_link_libraries(quenlo_gridsort PUBLIC quenlo_util Threads::Threads)

if(NOT QUENLO_STD_ONLY)
  target_sources(quenlo_grid PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/GridEditor.h
    ${CMAKE_CURRENT_LIST_DIR}/GridEditor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/orvGridSort.cpp
    ${CMAKE_CURRENT_LIST_DIR}/orvGridClipboard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/orvGridEditing.cpp)
  target_link_libraries(quenlo_grid PUBLIC quenlo_gridsort)
endif()
