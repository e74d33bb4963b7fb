# The forms with real widgets, keys, mouse and clipboard on the offscreen platform.
quenlo_add_test(app_viewer_test
  SOURCES ViewerFixture.h viewer_open_test.cpp viewer_find_test.cpp viewer_window_test.cpp
    viewer_hostile_test.cpp
  LIBS quenlo_viewer QT)
# A read error injected part-way through a file by the preloaded shim.
if(TARGET fail_read_shim)
  quenlo_add_test(app_viewer_read_error_test SOURCES ViewerFixture.h viewer_read_error_test.cpp
    LIBS quenlo_viewer QT)
  add_dependencies(app_viewer_read_error_test fail_read_shim)
  set_tests_properties(app_viewer_read_error_test PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LD_PRELOAD=$<TARGET_FILE:fail_read_shim>")
endif()
