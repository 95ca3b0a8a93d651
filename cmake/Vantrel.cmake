# One test executable per library, its tests found by CTest when they run.
# Tests always run headless (the shared main sets SDL's offscreen video and dummy audio drivers).
# COST: how long its tests take, roughly, beside the rest; CTest starts the costliest first, so a fresh build
# tree does not end on a few long tests while the other cores wait.
function(vantrel_add_test name)
  cmake_parse_arguments(ARG "" "COST" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/TestMain.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE VANTREL_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
  if(ARG_COST)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES COST ${ARG_COST})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()

# A libFuzzer target (the fuzz preset). scripts/test runs each one for a bounded time from its seed folder.
function(vantrel_add_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
