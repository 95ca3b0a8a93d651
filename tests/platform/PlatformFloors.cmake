# Checks the platform's floors: each folder of src/platform sits on a floor and includes only folders on
# lower floors. Folders therefore form no cycle, and nothing below reaches up into app, the top floor
# that wires the services together at start-up. Run as: cmake -DPLATFORM_DIR=<src/platform> -P <this>.
#
# A new folder needs a floor here; put it as low as its includes allow.
set(floors
  "bytes filters geom gl system" # plain data, maths, GL wrappers, the clock and the frame hooks
  "events"                       # dispatch and event types
  "display media net"            # display list and renderer; sound; save store and URLs
  "ui utils"                     # input translation; assets
  "app"                          # application, window, preloader, Lib: wires the rest
)

if(NOT IS_DIRECTORY "${PLATFORM_DIR}")
  message(FATAL_ERROR "platform floors: no folder '${PLATFORM_DIR}'")
endif()

set(level 0)
foreach(floor IN LISTS floors)
  string(REPLACE " " ";" names "${floor}")
  foreach(name IN LISTS names)
    set(floor_of_${name} ${level})
  endforeach()
  math(EXPR level "${level} + 1")
endforeach()

set(faults "")
set(scanned 0)
file(GLOB folders RELATIVE "${PLATFORM_DIR}" "${PLATFORM_DIR}/*")
foreach(folder IN LISTS folders)
  if(NOT IS_DIRECTORY "${PLATFORM_DIR}/${folder}")
    continue()
  endif()
  if(NOT DEFINED floor_of_${folder})
    list(APPEND faults "${folder}/ has no floor in ${CMAKE_CURRENT_LIST_FILE}")
    continue()
  endif()
  set(own ${floor_of_${folder}})
  file(GLOB_RECURSE sources RELATIVE "${PLATFORM_DIR}" "${PLATFORM_DIR}/${folder}/*.h"
       "${PLATFORM_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    math(EXPR scanned "${scanned} + 1")
    file(STRINGS "${PLATFORM_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" path "${line}")
      if(path MATCHES "\\.\\./")
        list(APPEND faults "${source} includes \"${path}\": name platform folders as platform/<folder>/")
      elseif(path MATCHES "^platform/([^/]+)/")
        set(target "${CMAKE_MATCH_1}")
        if(target STREQUAL folder)
          continue()
        endif()
        if(NOT DEFINED floor_of_${target})
          list(APPEND faults "${source} includes ${path}: ${target}/ has no floor")
        elseif(NOT floor_of_${target} LESS own)
          string(CONCAT fault "${source} includes ${path}: ${folder}/ (floor ${own}) may include only "
                 "lower floors, and ${target}/ is on floor ${floor_of_${target}}")
          list(APPEND faults "${fault}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(scanned EQUAL 0)
  list(APPEND faults "no sources under ${PLATFORM_DIR}")
endif()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "platform floors broken:\n  ${text}")
endif()
message(STATUS "platform floors hold: ${scanned} files")
