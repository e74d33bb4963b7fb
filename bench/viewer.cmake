# Opening a large TMX file into the window's table, and a failed Find over it, against
# the reader alone and a plain scan of the cell texts.
if(NOT QUENLO_STD_ONLY)
  quenlo_add_bench(bench_viewer SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_viewer.cpp LIBS quenlo_viewer QT)
  target_link_libraries(bench_viewer PRIVATE Qt6::Widgets Qt6::Test)
  target_compile_definitions(bench_viewer PRIVATE QUENLO_BENCH_DATA="${PROJECT_SOURCE_DIR}/bench-data/make_tmx")
endif()
# The filter bar over a large table against plain scans and QRegularExpression over the same texts.
if(NOT QUENLO_STD_ONLY)
  quenlo_add_bench(bench_filter SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_filter.cpp LIBS quenlo_viewer QT)
  target_compile_definitions(bench_filter PRIVATE QUENLO_BENCH_DATA="${PROJECT_SOURCE_DIR}/bench-data/make_tmx")
endif()
# The languages dialog and hidden columns on 20,000 languages.
if(NOT QUENLO_STD_ONLY)
  quenlo_add_bench(bench_languages SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_languages.cpp LIBS quenlo_viewer QT)
  target_link_libraries(bench_languages PRIVATE Qt6::Widgets Qt6::Test)
endif()
# The details panel, File > Properties, the languages dialog, the filter bar and the hint on
# files made to be hard on them, against the same actions on an ordinary file.
if(NOT QUENLO_STD_ONLY)
  quenlo_add_bench(bench_hostile SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_hostile.cpp LIBS quenlo_viewer QT)
  target_link_libraries(bench_hostile PRIVATE Qt6::Widgets Qt6::Test)
endif()
# Every quality check over a large memory against one pass reading every cell text, and the
# window's lateness while the checks panel runs them.
if(NOT QUENLO_STD_ONLY)
  quenlo_add_bench(bench_checks SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_checks.cpp LIBS quenlo_viewer QT)
  target_compile_definitions(bench_checks PRIVATE QUENLO_BENCH_DATA="${PROJECT_SOURCE_DIR}/bench-data/make_tmx")
endif()
