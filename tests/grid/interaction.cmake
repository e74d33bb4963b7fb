quenlo_add_test(grid_sort_units_test SOURCES sort_units_test.cpp row_sort_test.cpp sort_job_test.cpp copy_job_test.cpp LIBS quenlo_gridsort quenlo_gridcells)
quenlo_add_test(grid_clipboard_text_test SOURCES clipboard_text_test.cpp LIBS quenlo_gridsort)
quenlo_add_test(grid_interaction_test QT
  SOURCES grid_interaction_fixture.h sorting_test.cpp clipboard_test.cpp editor_test.cpp
          keys_mouse_test.cpp grid_source_test.cpp editor_view_test.cpp inline_chips_test.cpp
          hidden_columns_widget_test.cpp accessible_test.cpp
  LIBS quenlo_grid)
