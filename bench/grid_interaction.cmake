# Sorting and copying a 1,000,000-row grid, each against a baseline measured in the same run.
quenlo_add_bench(bench_grid_sort QT SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_grid_sort.cpp LIBS quenlo_grid quenlo_viewer_core)
quenlo_add_bench(bench_grid_copy QT SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_grid_copy.cpp LIBS quenlo_grid)
