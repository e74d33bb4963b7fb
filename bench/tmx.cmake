# Reading and exporting a large TMX file against the floor of converting and storing its text.
quenlo_add_bench(bench_tmx SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_tmx.cpp LIBS quenlo_cli quenlo_tmx)
target_compile_definitions(bench_tmx PRIVATE QUENLO_BENCH_DATA="${PROJECT_SOURCE_DIR}/bench-data/make_tmx")
# The same text with LF, CR LF and CR-only line ends.
quenlo_add_bench(bench_line_ends SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_line_ends.cpp LIBS quenlo_tmx)
# Opening a .tmx.gz against opening the plain file plus zcat of the compressed one.
quenlo_add_bench(bench_gzip SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_gzip.cpp LIBS quenlo_tmx)
target_compile_definitions(bench_gzip PRIVATE QUENLO_BENCH_DATA="${PROJECT_SOURCE_DIR}/bench-data/make_tmx")
