# Sorting and copying of a large grid, each against a baseline measured in the same run.
quenlo_add_bench(bench_grid_sort SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_grid_sort.cpp LIBS quenlo_gridsort)
quenlo_add_bench(bench_grid_copy SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_grid_copy.cpp LIBS quenlo_gridsort)
