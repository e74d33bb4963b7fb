# The viewer window and its forms (Qt Widgets).
add_library(quenlo_viewer STATIC Viewer.cpp)
target_include_directories(quenlo_viewer PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quenlo_viewer PUBLIC Qt6::Widgets)
