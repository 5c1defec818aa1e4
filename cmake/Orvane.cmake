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

# A deliverable shared library or plug-in ("X.dll" becomes "X.so" in build/bin), only the
# exported entry points visible:
#   orvane_module(<Name> SOURCES ... [LIBS ...] [PUBLIC_LIBS ...] [PARTS <object libraries>])
# Every source of the module, its entry points included, is compiled once into the object
# library <Name>Core; the module is built from it, and tests, fuzz targets and benchmarks
# link <Name>Core to run the module's classes and entry points in their own process (one
# copy, so handles and state are shared as in the module). A sub-folder of the module adds
# its sources with target_sources(<Name>Core PRIVATE ...). PARTS are further object
# libraries of the module, kept apart for heavier dependencies (a dialog's Qt Widgets).
function(orvane_module name)
  cmake_parse_arguments(M "" "" "SOURCES;LIBS;PUBLIC_LIBS;PARTS" ${ARGN})
  add_library(${name}Core OBJECT ${M_SOURCES})
  target_link_libraries(${name}Core PUBLIC ${M_LIBS} ${M_PUBLIC_LIBS})
  add_library(${name} SHARED)
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name})
  target_link_libraries(${name} PRIVATE ${name}Core ${M_PARTS} ${M_LIBS} PUBLIC ${M_PUBLIC_LIBS})
endfunction()

# A printer driver plug-in keeps the ".d32" extension.
# It takes in only the libraries it calls, so that the frame's Widgets come only with its
# dialogs module.
function(orvane_driver name)
  orvane_module(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES SUFFIX ".d32")
  target_link_options(${name} PRIVATE -Wl,--as-needed)
  # the host's boxes, which every driver loads from its folder when it first shows one
  add_dependencies(${name} DriverBoxes)
endfunction()

# A driver's pages and dialogs as a module of their own beside it ("<Name>.so"), which the
# driver loads when one is first shown (PrinterDrivers/framework/dialogs/DialogsModule.h):
#   orvane_driver_dialogs(<Name> SOURCES ... [LIBS ...])
function(orvane_driver_dialogs name)
  cmake_parse_arguments(M "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${M_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "")
  target_link_libraries(${name} PRIVATE ${M_LIBS} OvnUi Qt6::Widgets)
endfunction()

# A driver's words, the multi-language text file "<Driver>.atx" in its source folder, laid
# beside the modules (and the test programs, whose screens read it from their own folder):
#   orvane_driver_texts(<Driver>.atx)
function(orvane_driver_texts file)
  get_filename_component(name ${file} NAME)
  foreach(dir ${ORVANE_BIN_DIR} ${CMAKE_BINARY_DIR}/tests)
    configure_file(${CMAKE_CURRENT_SOURCE_DIR}/${file} ${dir}/${name} COPYONLY)
  endforeach()
endfunction()

# Tests: one GoogleTest executable per subsystem (EngineCoreTests, BarcodeTests, ...), not
# one per folder, because every executable is another slow sanitizer link. Each folder's
# tests/CMakeLists.txt adds its sources to its subsystem's executable:
#   orvane_test(<Subsystem>Tests SOURCES ... [LIBS ...] [DEPENDS <targets the tests load>]
#               [SLOW <gtest filter> [COST <seconds>]])
# The first call creates the executable; later calls (from any folder) add sources,
# libraries and dependencies (plug-ins the tests open by file name). SLOW names the tests (gtest filter patterns, ':'-separated) that need servers,
# corpora or large data: they get the CTest label "slow" and a COST, so that ctest starts
# them first and `ctest -LE slow` leaves them out. Tests find their own folder through
# OVN_TEST_SOURCE_DIR, the source tree and the program folder through
# testsupport/TestPaths.h, at run time: no absolute path is compiled into a test.
function(orvane_test name)
  if(NOT ORVANE_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "COST" "SOURCES;LIBS;DEPENDS;SLOW" ${ARGN})
  if(NOT TARGET ${name})
    if(ORVANE_SHARED_PCH)
      _orvane_test_pch()
    endif()
    add_executable(${name})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${name} PRIVATE TestSupport TestSupportMain GTest::gtest GTest::gmock)
    target_compile_options(${name} PRIVATE ${ORVANE_TEST_SOURCE_OPTIONS})
    # GoogleTest and the common standard headers, parsed once for every test program; Qt
    # gives its users -fPIC, so every test program takes it to match that header
    # (the header, with Qt Widgets' or without, is chosen once every folder has added its
    # libraries: _orvane_register_tests)
    if(ORVANE_SHARED_PCH)
      target_compile_options(${name} PRIVATE -fPIC)
    else()
      target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h> ${ORVANE_STD_PCH_HEADERS})
    endif()
    # __FILE__ names test sources from the tree's root (tests find their fixtures through
    # it), so no absolute path is compiled in
    target_compile_options(${name} PRIVATE -fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)
    # test sources compiled in batches: GoogleTest's templates are instantiated and
    # generated once per batch rather than once per file
    set_target_properties(${name} PROPERTIES UNITY_BUILD ${ORVANE_UNITY_TESTS}
                          UNITY_BUILD_BATCH_SIZE ${ORVANE_UNITY_TEST_BATCH})
    set_property(GLOBAL APPEND PROPERTY ORVANE_TEST_TARGETS ${name})
    _orvane_defer_once(_orvane_register_tests)
  endif()
  target_sources(${name} PRIVATE ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  if(T_DEPENDS)
    add_dependencies(${name} ${T_DEPENDS})
  endif()
  if(T_SLOW)
    if(NOT T_COST)
      set(T_COST 30)
    endif()
    set_property(TARGET ${name} APPEND PROPERTY ORVANE_SLOW_TESTS "${T_SLOW}")
    get_target_property(cost ${name} ORVANE_SLOW_COST)
    if(NOT cost OR T_COST GREATER cost)
      set_target_properties(${name} PROPERTIES ORVANE_SLOW_COST ${T_COST})
    endif()
  endif()
endfunction()

# Precompiled headers, each built once and used by many targets (the compile flags that
# matter to a precompiled header are the same across the tree): common standard headers
# for every library that has C++ sources (OrvaneLibPch, or OrvaneLibPchDefault for the
# libraries that export everything; added once all folders are read), and the same with
# GoogleTest for the test programs (OrvaneTestPch). A target that sets its own
# precompiled headers keeps them. Only with GCC, which uses a precompiled header built
# with other macros on the command line when they do not touch it; clang refuses one.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(ORVANE_SHARED_PCH ON)
endif()
set(ORVANE_STD_PCH_HEADERS <algorithm> <array> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
    <filesystem> <functional> <map> <memory> <mutex> <optional> <string> <string_view> <vector>)
# The Qt headers that the sources using Qt Widgets include most, for the libraries and
# test programs that reach Qt6::Widgets (OrvaneQtLibPch, OrvaneQtLibPchDefault,
# OrvaneQtTestPch): built with Qt6::Widgets' macros and include folders, which every such
# target has too.
set(ORVANE_QT_PCH_HEADERS <QApplication> <QCheckBox> <QComboBox> <QDialog> <QDialogButtonBox>
    <QGridLayout> <QGroupBox> <QHBoxLayout> <QImage> <QLabel> <QLineEdit> <QListWidget>
    <QMessageBox> <QPainter> <QPushButton> <QRadioButton> <QString> <QTimer> <QVBoxLayout> <QWidget>)

# An object library that only builds the precompiled header <name> of <headers>.
function(_orvane_pch_target name)
  set(source ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Written by cmake/Orvane.cmake: builds the precompiled header of ${name}.\n")
  add_library(${name} OBJECT ${source})
  target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

function(_orvane_test_pch)
  if(NOT TARGET OrvaneTestPch)
    _orvane_pch_target(OrvaneTestPch <gtest/gtest.h> <gmock/gmock.h> ${ORVANE_STD_PCH_HEADERS})
    target_link_libraries(OrvaneTestPch PRIVATE GTest::gtest GTest::gmock)
    target_compile_options(OrvaneTestPch PRIVATE ${ORVANE_TEST_SOURCE_OPTIONS})
  endif()
endfunction()

# The test programs' header with Qt Widgets' headers; -fPIC as the programs have it.
function(_orvane_qt_test_pch)
  if(NOT TARGET OrvaneQtTestPch)
    _orvane_pch_target(OrvaneQtTestPch <gtest/gtest.h> <gmock/gmock.h> ${ORVANE_STD_PCH_HEADERS}
                       ${ORVANE_QT_PCH_HEADERS})
    target_link_libraries(OrvaneQtTestPch PRIVATE GTest::gtest GTest::gmock Qt6::Widgets)
    target_compile_options(OrvaneQtTestPch PRIVATE ${ORVANE_TEST_SOURCE_OPTIONS} -fPIC)
  endif()
endfunction()

# The libraries' header with Qt Widgets' headers, in the visibility <visibility> ("default"
# or hidden); its name in <out>.
function(_orvane_qt_lib_pch visibility out)
  if(visibility STREQUAL "default")
    set(name OrvaneQtLibPchDefault)
  else()
    set(name OrvaneQtLibPch)
  endif()
  if(NOT TARGET ${name})
    _orvane_pch_target(${name} ${ORVANE_STD_PCH_HEADERS} ${ORVANE_QT_PCH_HEADERS})
    target_link_libraries(${name} PRIVATE Qt6::Widgets)
    if(visibility STREQUAL "default")
      set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET default VISIBILITY_INLINES_HIDDEN OFF)
    endif()
  endif()
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# Sets <out> to TRUE when <target> is compiled with Qt6::Widgets' headers: it links
# Qt6::Widgets, or a library that passes it on to its users (not only to their link).
function(_orvane_uses_qt_widgets target out)
  get_target_property(libs ${target} LINK_LIBRARIES)
  _orvane_any_qt_widgets("${libs}" answer)
  set(${out} ${answer} PARENT_SCOPE)
endfunction()

# Sets <out> to TRUE when one of <libs> is Qt6::Widgets or passes it on (answers kept in
# ORVANE_QT_WIDGETS_<target>).
function(_orvane_any_qt_widgets libs out)
  set(answer FALSE)
  foreach(lib IN LISTS libs)
    if(lib STREQUAL "Qt6::Widgets")
      set(answer TRUE)
      break()
    endif()
    if(NOT TARGET ${lib})
      continue()
    endif()
    get_target_property(imported ${lib} IMPORTED)
    if(imported)
      continue()
    endif()
    get_property(known GLOBAL PROPERTY ORVANE_QT_WIDGETS_${lib} SET)
    if(NOT known)
      # a link cycle ends here
      set_property(GLOBAL PROPERTY ORVANE_QT_WIDGETS_${lib} FALSE)
      get_target_property(interface ${lib} INTERFACE_LINK_LIBRARIES)
      _orvane_any_qt_widgets("${interface}" below)
      set_property(GLOBAL PROPERTY ORVANE_QT_WIDGETS_${lib} ${below})
    endif()
    get_property(below GLOBAL PROPERTY ORVANE_QT_WIDGETS_${lib})
    if(below)
      set(answer TRUE)
      break()
    endif()
  endforeach()
  set(${out} ${answer} PARENT_SCOPE)
endfunction()

# With ORVANE_UNITY_LIBS library sources are compiled in batches too: most of a library
# file's compile time goes to the headers it shares with its neighbours (Qt, the engine's
# model). A target that sets UNITY_BUILD itself keeps its choice; a source that cannot
# share a batch has SKIP_UNITY_BUILD_INCLUSION. Each batch includes its sources by their
# full path, so a compiler message still names the source and line.
function(_orvane_library_pch)
  _orvane_targets_below(${CMAKE_SOURCE_DIR} targets)
  if(ORVANE_SHARED_PCH)
    _orvane_pch_target(OrvaneLibPch ${ORVANE_STD_PCH_HEADERS})
    _orvane_pch_target(OrvaneLibPchDefault ${ORVANE_STD_PCH_HEADERS})
    set_target_properties(OrvaneLibPchDefault PROPERTIES CXX_VISIBILITY_PRESET default VISIBILITY_INLINES_HIDDEN OFF)
  endif()
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC|SHARED|MODULE|OBJECT)_LIBRARY$")
      continue()
    endif()
    get_target_property(unity ${t} UNITY_BUILD)
    if(unity STREQUAL "unity-NOTFOUND")
      set_target_properties(${t} PROPERTIES UNITY_BUILD ${ORVANE_UNITY_LIBS}
                            UNITY_BUILD_BATCH_SIZE ${ORVANE_UNITY_LIB_BATCH})
      # listed whether batches are on or not, so that a clash is found before they are
      _orvane_batch_sources(${t} library)
    elseif(unity)
      _orvane_batch_sources(${t} library)
    endif()
    get_target_property(unity ${t} UNITY_BUILD)
    if(unity)
      _orvane_unity_skips(${t})
    endif()
    if(NOT ORVANE_SHARED_PCH)
      continue()
    endif()
    get_target_property(own ${t} PRECOMPILE_HEADERS)
    get_target_property(reuse ${t} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(sources ${t} SOURCES)
    if(own OR reuse OR NOT sources MATCHES "\\.cpp(;|$)" OR sources MATCHES "\\.c(;|$)")
      continue()
    endif()
    get_target_property(visibility ${t} CXX_VISIBILITY_PRESET)
    _orvane_uses_qt_widgets(${t} qt)
    if(qt)
      _orvane_qt_lib_pch("${visibility}" pch)
      target_precompile_headers(${t} REUSE_FROM ${pch})
    elseif(visibility STREQUAL "default")
      target_precompile_headers(${t} REUSE_FROM OrvaneLibPchDefault)
    else()
      target_precompile_headers(${t} REUSE_FROM OrvaneLibPch)
    endif()
  endforeach()
endfunction()

# Appends the sources of <target> to <build>/batch-sources.txt, which
# scripts/check_batch_names.sh reads: "target<TAB>source<TAB>1 if compiled alone<TAB>kind"
# a line, kind "library" or "test".
function(_orvane_batch_sources target kind)
  get_property(started GLOBAL PROPERTY ORVANE_BATCH_SOURCES_STARTED)
  if(NOT started)
    set_property(GLOBAL PROPERTY ORVANE_BATCH_SOURCES_STARTED TRUE)
    file(WRITE ${CMAKE_BINARY_DIR}/batch-sources.txt "")
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(lines "")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.(cpp|c)$" OR source MATCHES "^\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE path)
    # CMake compiles a source with flags of its own outside the batches
    set(alone OFF)
    foreach(property SKIP_UNITY_BUILD_INCLUSION COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
      get_source_file_property(value ${path} TARGET_DIRECTORY ${target} ${property})
      if(value)
        set(alone ON)
      endif()
    endforeach()
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE relative)
    if(relative IN_LIST ORVANE_UNITY_SKIP OR alone)
      set(alone 1)
    else()
      set(alone 0)
    endif()
    string(APPEND lines "${target}\t${path}\t${alone}\t${kind}\n")
  endforeach()
  file(APPEND ${CMAKE_BINARY_DIR}/batch-sources.txt "${lines}")
endfunction()

# Sources of <target> named in ORVANE_UNITY_SKIP (cmake/UnitySkip.cmake) are compiled alone.
function(_orvane_unity_skips target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE path)
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE relative)
    if(relative IN_LIST ORVANE_UNITY_SKIP)
      set_property(SOURCE ${path} TARGET_DIRECTORY ${target} PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# Every target defined in <dir> and the folders below it.
function(_orvane_targets_below dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _orvane_targets_below(${sub} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Calls <function> once, when the top-level CMakeLists.txt has been read.
function(_orvane_defer_once function)
  get_property(done GLOBAL PROPERTY ORVANE_DEFERRED_${function})
  if(NOT done)
    set_property(GLOBAL PROPERTY ORVANE_DEFERRED_${function} TRUE)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL ${function})
  endif()
endfunction()

# Registers every test executable with CTest once all folders have added their sources
# and slow tests. Tests are listed when ctest runs (PRE_TEST), not after each link; the
# listing waits minutes, not CMake's 5 s, because a sanitized program starts slowly on a
# loaded machine and a listing that times out fails the run before any test starts.
function(_orvane_register_tests)
  file(WRITE ${CMAKE_BINARY_DIR}/tests/orvane-test-paths.txt
       "source=${CMAKE_SOURCE_DIR}\nbin=${ORVANE_BIN_DIR}\n")
  get_property(targets GLOBAL PROPERTY ORVANE_TEST_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(unity ${t} UNITY_BUILD)
    if(unity)
      _orvane_batch_sources(${t} test)
    endif()
    if(ORVANE_SHARED_PCH)
      _orvane_uses_qt_widgets(${t} qt)
      if(qt)
        _orvane_qt_test_pch()
        target_precompile_headers(${t} REUSE_FROM OrvaneQtTestPch)
      else()
        target_precompile_headers(${t} REUSE_FROM OrvaneTestPch)
      endif()
    endif()
    get_target_property(slow ${t} ORVANE_SLOW_TESTS)
    if(slow)
      list(JOIN slow ":" filter)
      get_target_property(cost ${t} ORVANE_SLOW_COST)
      gtest_discover_tests(${t} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 300 TEST_FILTER "-${filter}")
      gtest_discover_tests(${t} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 300 TEST_FILTER "${filter}"
                           PROPERTIES LABELS slow COST ${cost})
    else()
      gtest_discover_tests(${t} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 300)
    endif()
  endforeach()
endfunction()

# A fuzz target (a source with LLVMFuzzerTestOneInput); DEPENDS names plug-ins it loads.
# With ORVANE_FUZZ it becomes a
# libFuzzer program; otherwise its corpus folder is replayed as the test
# FuzzCorpus.<name> of the one program FuzzReplayTests (label "slow"), its entry point
# renamed so that every target fits in that program.
function(orvane_fuzz_target name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS;DEPENDS" ${ARGN})
  if(NOT F_CORPUS)
    message(FATAL_ERROR "fuzz target ${name} names no CORPUS folder of seeds")
  endif()
  if(ORVANE_FUZZ)
    add_executable(${name} ${F_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    if(F_DEPENDS)
      add_dependencies(${name} ${F_DEPENDS})
    endif()
    # scripts/fuzz.sh reads each target's seed folder from this list
    set_property(GLOBAL APPEND PROPERTY ORVANE_FUZZ_TARGETS "${name}|${F_CORPUS}")
    _orvane_defer_once(_orvane_write_fuzz_targets)
  elseif(ORVANE_TESTS)
    orvane_test(FuzzReplayTests SOURCES ${F_SOURCES} LIBS ${F_LIBS} DEPENDS ${F_DEPENDS}
                SLOW "FuzzCorpus.*" COST 3)
    list(TRANSFORM F_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ REGEX "^[^/]")
    set_property(SOURCE ${F_SOURCES} TARGET_DIRECTORY FuzzReplayTests APPEND PROPERTY
                 COMPILE_DEFINITIONS "LLVMFuzzerTestOneInput=${name}_TestOneInput")
    set_property(SOURCE ${F_SOURCES} TARGET_DIRECTORY FuzzReplayTests PROPERTY SKIP_PRECOMPILE_HEADERS ON)
    if(ORVANE_CHECKED_SOURCE_OPTIONS)
      set_property(SOURCE ${F_SOURCES} TARGET_DIRECTORY FuzzReplayTests APPEND PROPERTY
                   COMPILE_OPTIONS ${ORVANE_CHECKED_SOURCE_OPTIONS})
    endif()
    set_property(GLOBAL APPEND PROPERTY ORVANE_FUZZ_REPLAYS "${name}|${F_CORPUS}")
    _orvane_defer_once(_orvane_write_fuzz_replays)
  endif()
endfunction()

# The fuzz build's list of targets: one line "name|seed folder" each, and a build target
# "fuzz-targets" that builds them all.
function(_orvane_write_fuzz_targets)
  get_property(targets GLOBAL PROPERTY ORVANE_FUZZ_TARGETS)
  list(JOIN targets "\n" lines)
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz/targets.txt "${lines}\n")
  set(names ${targets})
  list(TRANSFORM names REPLACE "\\|.*" "")
  add_custom_target(fuzz-targets DEPENDS ${names})
endfunction()

# One source with a FuzzCorpus test per fuzz target, replaying its corpus folder.
function(_orvane_write_fuzz_replays)
  get_property(replays GLOBAL PROPERTY ORVANE_FUZZ_REPLAYS)
  set(code "// Written by cmake/Orvane.cmake: one corpus replay per fuzz target.\n")
  string(APPEND code "#include \"testsupport/FuzzReplay.h\"\n#include \"testsupport/TestPaths.h\"\n")
  foreach(r IN LISTS replays)
    string(REPLACE "|" ";" r "${r}")
    list(GET r 0 name)
    list(GET r 1 corpus)
    file(RELATIVE_PATH corpus ${CMAKE_SOURCE_DIR} ${corpus})
    string(APPEND code "\nextern \"C\" int ${name}_TestOneInput(const std::uint8_t* data, std::size_t size);\n"
                       "TEST(FuzzCorpus, ${name}) { testsupport::ReplayCorpus(testsupport::SourcePath(\"${corpus}\").c_str(), ${name}_TestOneInput); }\n")
  endforeach()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/tests/FuzzReplays.cpp CONTENT "${code}")
  target_sources(FuzzReplayTests PRIVATE ${CMAKE_BINARY_DIR}/tests/FuzzReplays.cpp)
endfunction()

# A benchmark under bench/, built only with ORVANE_BENCH (never with sanitizers).
function(orvane_bench name)
  if(NOT ORVANE_BENCH)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
endfunction()
