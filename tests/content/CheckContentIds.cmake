# The content IDs header that src/scripts includes is written by build-content --ids-header. This writes it
# anew into a scratch file and fails when the committed one differs, or when the tool's text is not as
# clang-format lays it out.
#   cmake -DTOOL=build-content -DSOURCES=content -DCOMMITTED=src/scripts/ContentIds.h -DSCRATCH=file
#         [-DCLANG_FORMAT=clang-format] -P CheckContentIds.cmake
execute_process(COMMAND ${TOOL} --source ${SOURCES} --ids-header ${SCRATCH} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "build-content --ids-header failed")
endif()
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "clang-format is needed: run scripts/setup")
endif()
# Formatted as if it stood where the committed header does, so that the project's .clang-format applies.
execute_process(COMMAND ${CLANG_FORMAT} --style=file --assume-filename=${COMMITTED}
  INPUT_FILE ${SCRATCH} OUTPUT_VARIABLE formatted RESULT_VARIABLE status)
file(READ ${SCRATCH} written)
if(NOT status EQUAL 0 OR NOT formatted STREQUAL written)
  message(FATAL_ERROR "build-content writes the header in another layout than clang-format's")
endif()
execute_process(COMMAND ${TOOL} --source ${SOURCES} --ids-header ${COMMITTED} --check RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${COMMITTED} is not what build-content writes from ${SOURCES} now")
endif()
