# quenlo_add_test(name SOURCES ... LIBS ... [QT])
# Files are tests/<area>/<topic>_test.cpp; executables are <area>_test, or
# <area>_<group>_test where an area has several (tmx_test, grid_widget_test).
# A GoogleTest executable registered with ctest. QT tests get the shared main that
# starts a QApplication on the offscreen platform with a fixed DPI.
function(quenlo_add_test name)
  cmake_parse_arguments(T "QT" "" "SOURCES;LIBS" ${ARGN})
  if(T_QT AND QUENLO_STD_ONLY)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  if(T_QT)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/qt_test_main.cpp)
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock Qt6::Widgets Qt6::Test)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    QUENLO_SAMPLES_DIR="${PROJECT_SOURCE_DIR}/../shared/tmx-samples"
    QUENLO_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  add_test(NAME ${name} COMMAND ${name})
  if(T_QT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()
