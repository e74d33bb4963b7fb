# The forms with real widgets, keys, mouse and clipboard on the offscreen platform.
quenlo_add_test(app_viewer_test
  SOURCES ViewerFixture.h viewer_open_test.cpp viewer_find_test.cpp viewer_window_test.cpp
          viewer_keys_test.cpp viewer_cancel_test.cpp
  LIBS quenlo_viewer QT)
