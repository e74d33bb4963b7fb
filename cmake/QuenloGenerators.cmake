# Generators of checked-in files, outside the default build; run one when its input
# changes and commit what it writes:
#   cmake --build build --target icons        assets/icon/quenlo-<size>.png
#   cmake --build build --target upper_table  util/UpperTable.inc (its first line names
#                                             the Unicode version it was made from)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_target(upper_table
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/gen_upper_table.py
          ${PROJECT_SOURCE_DIR}/util/UpperTable.inc
  COMMENT "Writing util/UpperTable.inc"
  VERBATIM)

if(NOT QUENLO_STD_ONLY)
  add_executable(gen_icon EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/assets/icon/gen_icon.cpp)
  target_link_libraries(gen_icon PRIVATE Qt6::Gui)
  add_custom_target(icons
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:gen_icon>
            ${PROJECT_SOURCE_DIR}/assets/icon
    DEPENDS gen_icon
    COMMENT "Writing assets/icon/quenlo-<size>.png"
    VERBATIM)
endif()
