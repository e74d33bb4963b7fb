# Command-line options and the export: standard library only.
add_library(quenlo_cli STATIC Cli.cpp Export.cpp ExportJson.cpp CheckFile.cpp)
quenlo_layer_includes(quenlo_cli app)
target_link_libraries(quenlo_cli PUBLIC quenlo_tmx quenlo_viewer_core PRIVATE quenlo_words)
