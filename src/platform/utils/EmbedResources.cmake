# vantrel_embed_resources(<executable> [BASE_DIR <dir>] FILES <path>...)
# Compiles each file into the executable, found at run time by EmbeddedResources::find under the flat
# name of its path relative to BASE_DIR (default: the calling folder): "/", "." and "-" become "_".
# Only an executable may carry the table: the generated source replaces the platform's weak empty one,
# which a static library could not do.
set(VANTREL_EMBED_GENERATOR ${CMAKE_CURRENT_LIST_DIR}/EmbedResourcesGenerate.cmake CACHE INTERNAL "")

function(vantrel_embed_resources target)
  cmake_parse_arguments(ARG "" "BASE_DIR" "FILES" ${ARGN})
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "EXECUTABLE")
    message(FATAL_ERROR "vantrel_embed_resources: ${target} is not an executable")
  endif()
  if(NOT ARG_BASE_DIR)
    set(ARG_BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(inputs)
  foreach(file IN LISTS ARG_FILES)
    if(IS_ABSOLUTE "${file}")
      message(FATAL_ERROR "vantrel_embed_resources: '${file}' must be relative to ${ARG_BASE_DIR}")
    endif()
    list(APPEND inputs ${ARG_BASE_DIR}/${file})
  endforeach()
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_embedded_resources.cpp)
  string(REPLACE ";" "|" files "${ARG_FILES}")
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} -DBASE_DIR=${ARG_BASE_DIR} "-DFILES=${files}"
            -P ${VANTREL_EMBED_GENERATOR}
    DEPENDS ${inputs} ${VANTREL_EMBED_GENERATOR}
    COMMENT "Embedding resources into ${target}"
    VERBATIM)
  # The rule lives in this folder, which need not be the target's own.
  add_custom_target(${target}_embedded_resources DEPENDS ${output})
  add_dependencies(${target} ${target}_embedded_resources)
  target_sources(${target} PRIVATE ${output})
endfunction()
