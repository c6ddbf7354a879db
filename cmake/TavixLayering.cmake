# What the layering check needs to know of the build: which compiled target
# is program code and which is test code. The check reads what the compiler
# actually included from the build's dependency records and judges every
# object by the folder of its source and the role of its target.
#
# A target is test code when the folder that defines it is a tests/, bench/,
# fuzz/ or demo/ folder; a target that program code links, directly or
# through other targets, is program code wherever it is defined. A folder's
# name alone never makes program code a test.

include(${CMAKE_CURRENT_LIST_DIR}/TavixTargets.cmake)

# tavix_write_layer_roles(<file>)
# Writes one line per compiled target: the folder of its objects, relative to
# the build tree, its role (program or test) and its name, tab-separated.
function(tavix_write_layer_roles file)
  _tavix_targets_below(${PROJECT_SOURCE_DIR} all)
  set(compiled)
  foreach(t IN LISTS all)
    get_target_property(type ${t} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      list(APPEND compiled ${t})
      get_target_property(src ${t} SOURCE_DIR)
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
      if("/${rel}/" MATCHES "/(tests|bench|fuzz|demo)/")
        set(role_${t} test)
      else()
        set(role_${t} program)
      endif()
    endif()
  endforeach()

  # Program code's links make program code, until nothing changes. Each pass
  # turns at least one target, so the passes are at most the targets.
  set(changed TRUE)
  while(changed)
    set(changed FALSE)
    foreach(t IN LISTS compiled)
      if(NOT role_${t} STREQUAL "program")
        continue()
      endif()
      get_target_property(links ${t} LINK_LIBRARIES)
      get_target_property(interface ${t} INTERFACE_LINK_LIBRARIES)
      foreach(l IN LISTS links interface)
        if(DEFINED role_${l} AND role_${l} STREQUAL "test")
          set(role_${l} program)
          set(changed TRUE)
        endif()
      endforeach()
    endforeach()
  endwhile()

  set(text "")
  foreach(t IN LISTS compiled)
    get_target_property(bin ${t} BINARY_DIR)
    file(RELATIVE_PATH rel ${PROJECT_BINARY_DIR} ${bin})
    if(rel STREQUAL "")
      set(objects "CMakeFiles/${t}.dir/")
    else()
      set(objects "${rel}/CMakeFiles/${t}.dir/")
    endif()
    string(APPEND text "${objects}\t${role_${t}}\t${t}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()
