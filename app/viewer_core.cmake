# The viewer's rules that need no GUI: search order, case-insensitive matching, the row filter,
# About box placement, captions and messages.
add_library(quenlo_viewer_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FindScan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UpperNeedle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RowFilter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegexTextTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FilterJob.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChecksJob.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WordCountJob.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FindJob.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AboutPlacement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ViewerText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileNames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProcessIo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetailsText.cpp)
quenlo_layer_includes(quenlo_viewer_core app)
target_link_libraries(quenlo_viewer_core PUBLIC quenlo_util quenlo_tmx quenlo_words PRIVATE PkgConfig::PCRE2)
