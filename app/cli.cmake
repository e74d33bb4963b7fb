# Command-line options and the export: standard library only.
add_library(quenlo_cli STATIC Cli.cpp)
target_include_directories(quenlo_cli PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
