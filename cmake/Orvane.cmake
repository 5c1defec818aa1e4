# Helpers shared by every folder of the tree.

# Adds the named sub-folders (or, without names, every child folder) that hold a CMakeLists.txt.
function(orvane_add_subdirs)
  set(dirs ${ARGN})
  if(NOT dirs)
    # tests/ and fuzz/ are added by their parent's own CMakeLists.txt
    file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    list(REMOVE_ITEM children tests fuzz)
    set(dirs ${children})
  endif()
  foreach(dir IN LISTS dirs)
    if(dir STREQUAL "tests" AND NOT ORVANE_TESTS)
      continue()
    endif()
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# A deliverable shared library or plug-in: "X.dll" becomes "X.so" in build/bin, only the
# exported entry points visible.
function(orvane_module name)
  cmake_parse_arguments(M "" "" "SOURCES;LIBS;PUBLIC_LIBS" ${ARGN})
  add_library(${name} SHARED ${M_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${M_LIBS} PUBLIC ${M_PUBLIC_LIBS})
  target_compile_definitions(${name} PRIVATE OVN_BUILDING_MODULE)
endfunction()

# A printer driver plug-in keeps the ".d32" extension.
function(orvane_driver name)
  orvane_module(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES SUFFIX ".d32")
endfunction()

# A GoogleTest executable registered with CTest. Tests find their data through
# OVN_TEST_SOURCE_DIR (the folder of the test's CMakeLists.txt) and the program folder
# through OVN_BIN_DIR.
function(orvane_test name)
  if(NOT ORVANE_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${T_LIBS} testsupport testsupport_main GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    OVN_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    OVN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    OVN_BIN_DIR="${ORVANE_BIN_DIR}")
  # testsupport/TestMain.cpp sets the environment every test needs
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
endfunction()

# A fuzz target (a source with LLVMFuzzerTestOneInput). With ORVANE_FUZZ it becomes a
# libFuzzer program; otherwise its corpus folder is replayed as a normal test.
function(orvane_fuzz_target name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(ORVANE_FUZZ)
    add_executable(${name} ${F_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${F_LIBS})
  elseif(ORVANE_TESTS)
    orvane_test(${name}_replay SOURCES ${F_SOURCES} ${CMAKE_SOURCE_DIR}/testsupport/FuzzReplay.cpp LIBS ${F_LIBS})
    target_compile_definitions(${name}_replay PRIVATE OVN_FUZZ_CORPUS="${F_CORPUS}")
  endif()
endfunction()

# A benchmark under bench/, built only with ORVANE_BENCH (never with sanitizers).
function(orvane_bench name)
  if(NOT ORVANE_BENCH)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${B_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
endfunction()
