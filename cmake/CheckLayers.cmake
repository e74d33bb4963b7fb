# Fails the configure step when a source includes from a layer it must not reach.
# Layers, lowest first: util; tmx and platform; grid, msgbox and controls; app. A folder
# includes from its own layer's folder and from lower layers only, and the standard-library
# core (util, tmx) never includes Qt.
set(_quenlo_layer_util 0)
set(_quenlo_layer_tmx 1)
set(_quenlo_layer_platform 1)
set(_quenlo_layer_grid 2)
set(_quenlo_layer_msgbox 2)
set(_quenlo_layer_controls 2)
set(_quenlo_layer_app 3)
set(_quenlo_layers util tmx platform grid msgbox controls app)

set(_quenlo_layer_faults "")
foreach(folder IN LISTS _quenlo_layers)
  file(GLOB_RECURSE _sources RELATIVE ${PROJECT_SOURCE_DIR}
    ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.inc)
  foreach(src IN LISTS _sources)
    file(STRINGS ${PROJECT_SOURCE_DIR}/${src} _includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS _includes)
      if(line MATCHES "#[ \t]*include[ \t]*\"([a-z]+)/")
        set(to ${CMAKE_MATCH_1})
        if(DEFINED _quenlo_layer_${to} AND NOT to STREQUAL folder
           AND NOT _quenlo_layer_${to} LESS _quenlo_layer_${folder})
          list(APPEND _quenlo_layer_faults "${src}: ${line}")
        endif()
      elseif(line MATCHES "#[ \t]*include[ \t]*\"[^/\"]+\"")
        list(APPEND _quenlo_layer_faults "${src}: ${line} (name the folder)")
      endif()
      if(folder MATCHES "^(util|tmx)$" AND line MATCHES "#[ \t]*include[ \t]*<Q")
        list(APPEND _quenlo_layer_faults "${src}: ${line} (no Qt in the standard-library core)")
      endif()
    endforeach()
  endforeach()
endforeach()
if(_quenlo_layer_faults)
  list(JOIN _quenlo_layer_faults "\n  " _text)
  message(FATAL_ERROR "Includes that cross the layers:\n  ${_text}")
endif()

# A layer's targets find on their include path their own folder and the folders of the layers
# below it, through a directory of links made here, so a sideways or upward include does not
# compile.
function(quenlo_layer_includes target folder)
  set(view ${CMAKE_BINARY_DIR}/layers/${folder})
  file(MAKE_DIRECTORY ${view})
  foreach(other IN LISTS _quenlo_layers)
    if((other STREQUAL folder OR _quenlo_layer_${other} LESS _quenlo_layer_${folder})
       AND NOT IS_SYMLINK ${view}/${other})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${other} ${view}/${other} SYMBOLIC)
    endif()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${view})
  else()
    target_include_directories(${target} PUBLIC ${view})
  endif()
endfunction()
