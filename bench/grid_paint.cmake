# Painting a grid of a million rows against one of a thousand, in the same run.
quenlo_add_bench(bench_grid_paint SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_grid_paint.cpp LIBS quenlo_grid Qt6::Widgets QT)
# Short inline codes: finding them against a plain scan, painting chips against plain text.
quenlo_add_bench(bench_inline_codes SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_inline_codes.cpp LIBS quenlo_grid Qt6::Widgets QT)
