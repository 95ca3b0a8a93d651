# Checks the order of the folders of src/: each folder stands on a floor and includes only folders on its
# own floor or lower ones. The libraries therefore form no cycle, the engine knows nothing of the game or
# the start-up, and the game nothing of the start-up. Run as: cmake -DSRC_DIR=<src> -P <this>.
#
# A file belongs to the longest folder listed here that holds it; "." is the top of src/ itself (the
# start-up). Folders on one floor may include each other: the engine object and its models, behaviours,
# drawing and readers refer to each other. src/platform's own floors are kept by
# tests/platform/PlatformFloors.cmake. A new folder needs a floor here; put it as low as its includes allow.
set(floors
  "runtime"                         # values, reflection, errors
  "physics platform"                # the rigid bodies; the window, display list and services
  "jom/core"                        # the data-file type model
  "jom/io"                          # reading a data file: the byte reader, lists, header records, schema
  "com/vantrel/utils"               # the engine's helpers and tweens
  "com/vantrel/io/jom"              # the engine schema's record views
  "com/vantrel com/vantrel/behavior com/vantrel/graphics com/vantrel/io com/vantrel/models" # the engine
  "scripts"                         # the game
  "."                               # the start-up
)

if(NOT IS_DIRECTORY "${SRC_DIR}")
  message(FATAL_ERROR "folder order: no folder '${SRC_DIR}'")
endif()

set(folders "")
set(folder_floors "")
set(level 0)
foreach(floor IN LISTS floors)
  string(REPLACE " " ";" names "${floor}")
  foreach(name IN LISTS names)
    list(APPEND folders "${name}")
    list(APPEND folder_floors ${level})
  endforeach()
  math(EXPR level "${level} + 1")
endforeach()

# The listed folder that holds the path (relative to src/), longest first, in `out`; empty when none does.
# Remembered per directory, as every file of a directory has the same folder.
function(folder_of path out)
  get_filename_component(dir "${path}" DIRECTORY)
  if(DEFINED "folder_of_dir_${dir}")
    set(${out} "${folder_of_dir_${dir}}" PARENT_SCOPE)
    return()
  endif()
  set(best "")
  if(dir STREQUAL "")
    set(best ".")
  else()
    foreach(folder IN LISTS folders)
      string(LENGTH "${folder}/" length)
      string(SUBSTRING "${dir}/" 0 ${length} head)
      string(LENGTH "${best}" best_length)
      if(head STREQUAL "${folder}/" AND length GREATER best_length)
        set(best "${folder}")
      endif()
    endforeach()
  endif()
  set("folder_of_dir_${dir}" "${best}" PARENT_SCOPE)
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

function(floor_of folder out)
  list(FIND folders "${folder}" index)
  list(GET folder_floors ${index} floor)
  set(${out} ${floor} PARENT_SCOPE)
endfunction()

set(faults "")
set(scanned 0)
file(GLOB_RECURSE sources RELATIVE "${SRC_DIR}" "${SRC_DIR}/*.h" "${SRC_DIR}/*.cpp")
foreach(source IN LISTS sources)
  folder_of("${source}" own)
  if(own STREQUAL "")
    get_filename_component(dir "${source}" DIRECTORY)
    list(APPEND faults "${dir}/ has no floor in ${CMAKE_CURRENT_LIST_FILE}")
    continue()
  endif()
  floor_of("${own}" own_floor)
  math(EXPR scanned "${scanned} + 1")
  file(STRINGS "${SRC_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" path "${line}")
    if(path MATCHES "\\.\\./")
      list(APPEND faults "${source} includes \"${path}\": name headers from the top of src/")
      continue()
    endif()
    # Headers from outside src/ (the system's, the libraries') have no floor.
    if(NOT EXISTS "${SRC_DIR}/${path}")
      continue()
    endif()
    folder_of("${path}" target)
    if(target STREQUAL "")
      list(APPEND faults "${source} includes ${path}, whose folder has no floor")
      continue()
    endif()
    floor_of("${target}" target_floor)
    if(target_floor GREATER own_floor)
      string(REGEX REPLACE "^\\.$" "the top of src" target_name "${target}")
      string(CONCAT fault "${source} includes ${path}: ${own}/ (floor ${own_floor}) may include only its own "
             "floor and lower ones, and ${target_name}/ is on floor ${target_floor}")
      list(APPEND faults "${fault}")
    endif()
  endforeach()
endforeach()

if(scanned EQUAL 0)
  list(APPEND faults "no sources under ${SRC_DIR}")
endif()
if(faults)
  list(REMOVE_DUPLICATES faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "folder order broken:\n  ${text}")
endif()
message(STATUS "folder order holds: ${scanned} files")
