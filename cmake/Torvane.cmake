# Helpers that give every subsystem folder the same shape:
#   torvane_logic(<folder> [LIBS ...])   -> torvane_<folder> from <folder>/*.cpp (Qt Core, never Widgets)
#   torvane_ui(<folder> [LIBS ...])      -> torvane_<folder>_ui from <folder>/ui/*.cpp
#   torvane_program(<name> SOURCES ... [LIBS ...] [UNTESTED]) -> an executable in the installation
#                                        folder; UNTESTED: no test starts it (test_programs leaves it out)
#   torvane_tests(<folder> [LIBS ...])   -> test_<folder> from tests/<folder>/*.cpp, label <folder>
#   test_programs                        -> builds every test program and every program they start

# A batch of a unity build includes its files one after the other, and GCC then takes a type in
# a file's unnamed namespace, held by a class of that file, for one in a header: its warning
# about that says nothing of a batch.
set(TORVANE_WARNINGS -Wall -Wextra
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<BOOL:$<TARGET_PROPERTY:UNITY_BUILD>>>:-Wno-subobject-linkage>)

# The Qt headers nearly every file includes, compiled once per target instead of once per file.
option(TORVANE_PCH "Precompile the common Qt headers" ON)
set(TORVANE_PCH_CORE <QByteArray> <QHash> <QList> <QMap> <QObject> <QString> <QStringList> <QVariant>)
set(TORVANE_PCH_WIDGETS ${TORVANE_PCH_CORE} <QWidget> <QDialog> <QLabel> <QLineEdit> <QPushButton>)
# The libraries are static unless TORVANE_SHARED_LIBS says shared: the sanitizer build links
# its many test programs against shared libraries, one copy of each on the disk instead of one
# per program, and each link takes a fraction of the time.
option(TORVANE_SHARED_LIBS "Build the subsystem libraries as shared libraries" OFF)
if(TORVANE_SHARED_LIBS)
  set(TORVANE_LIBRARY_TYPE SHARED)
else()
  set(TORVANE_LIBRARY_TYPE STATIC)
endif()

# The test programs compile their sources in batches (CMake's unity build): a batch parses the
# headers and instantiates the templates its files share once. CMAKE_UNITY_BUILD=ON batches
# every target (the sanitizer and fuzz builds), so file-local names must differ across the
# files of a folder.
option(TORVANE_UNITY_TESTS "Compile each test program's sources in batches" ON)
set(TORVANE_UNITY_BATCH 8 CACHE STRING "Source files per batch of a unity build")
set(CMAKE_UNITY_BUILD_BATCH_SIZE ${TORVANE_UNITY_BATCH})

# A shared library is compiled with <name>_EXPORTS defined, which no other library has: the
# precompiled header the libraries share would be refused by every one but its owner. Nothing
# here marks what a library exports, so the definition is not made.
function(_torvane_no_define_symbol target)
  if(TORVANE_SHARED_LIBS)
    set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
  endif()
endfunction()

function(_torvane_pch target)
  if(TORVANE_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# The libraries share two precompiled headers: every logic library takes torvane_core's and every
# window library torvane_core_ui's, as each links that library and so compiles with at least its
# definitions (the compiler refuses a header made with a definition the user lacks).
function(_torvane_pch_from target owner)
  if(TORVANE_PCH)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  endif()
endfunction()

function(torvane_logic folder)
  cmake_parse_arguments(ARG "" "" "LIBS;EXCLUDE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM srcs ${CMAKE_SOURCE_DIR}/${folder}/${ex})
  endforeach()
  if(NOT srcs)
    add_library(torvane_${folder} INTERFACE)
    target_include_directories(torvane_${folder} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(torvane_${folder} INTERFACE Qt6::Core ${ARG_LIBS})
    return()
  endif()
  add_library(torvane_${folder} ${TORVANE_LIBRARY_TYPE} ${srcs} ${hdrs})
  _torvane_no_define_symbol(torvane_${folder})
  target_include_directories(torvane_${folder} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(torvane_${folder} PUBLIC Qt6::Core ${ARG_LIBS})
  target_compile_options(torvane_${folder} PRIVATE ${TORVANE_WARNINGS})
  if(folder STREQUAL "core")
    _torvane_pch(torvane_core ${TORVANE_PCH_CORE})
  else()
    _torvane_pch_from(torvane_${folder} torvane_core)
  endif()
  target_compile_definitions(torvane_${folder} PUBLIC
    TORVANE_VERSION="${PROJECT_VERSION}")
  set_property(GLOBAL APPEND PROPERTY TORVANE_LOGIC_LIBRARIES torvane_${folder})
endfunction()

# Collects into out_var every library target reaches through LINK_LIBRARIES and
# INTERFACE_LINK_LIBRARIES, recursively, each as "<library> <- <the chain that reaches it>".
function(_torvane_reach target chain out_var)
  get_property(seen GLOBAL PROPERTY _TORVANE_SEEN)
  if(target IN_LIST seen)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY _TORVANE_SEEN ${target})
  set(links)
  foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(type ${target} TYPE)
    if(prop STREQUAL "LINK_LIBRARIES" AND type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    get_target_property(value ${target} ${prop})
    if(value)
      list(APPEND links ${value})
    endif()
  endforeach()
  set(found ${${out_var}})
  foreach(lib IN LISTS links)
    # $<LINK_ONLY:x> and similar wrappers still link x.
    string(REGEX REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1" lib "${lib}")
    if(lib MATCHES "^\\$<" OR NOT TARGET ${lib})
      continue()
    endif()
    get_target_property(aliased ${lib} ALIASED_TARGET)
    if(aliased)
      set(lib ${aliased})
    endif()
    list(APPEND found "${lib} <- ${chain}")
    _torvane_reach(${lib} "${lib} <- ${chain}" found)
  endforeach()
  set(${out_var} ${found} PARENT_SCOPE)
endfunction()

# Logic stays free of widgets, also through the libraries it links: called once every folder
# has been added, it fails the configuration when a logic library reaches Qt6::Widgets.
function(torvane_check_logic_libraries)
  get_property(logic GLOBAL PROPERTY TORVANE_LOGIC_LIBRARIES)
  get_target_property(widgets Qt6::Widgets ALIASED_TARGET)
  if(NOT widgets)
    set(widgets Qt6::Widgets)
  endif()
  foreach(lib IN LISTS logic)
    set_property(GLOBAL PROPERTY _TORVANE_SEEN "")
    set(reached)
    _torvane_reach(${lib} ${lib} reached)
    foreach(entry IN LISTS reached)
      if(entry MATCHES "^(Qt6::Widgets|${widgets}) <- ")
        message(FATAL_ERROR "${lib} must not link Qt6::Widgets, not even through another library: ${entry}")
      endif()
    endforeach()
  endforeach()
endfunction()

function(torvane_ui folder)
  cmake_parse_arguments(ARG "" "" "LIBS;EXCLUDE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/ui/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/ui/*.h)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM srcs ${CMAKE_SOURCE_DIR}/${folder}/ui/${ex})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_library(torvane_${folder}_ui ${TORVANE_LIBRARY_TYPE} ${srcs} ${hdrs})
  _torvane_no_define_symbol(torvane_${folder}_ui)
  target_include_directories(torvane_${folder}_ui PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(torvane_${folder}_ui PUBLIC Qt6::Widgets ${ARG_LIBS})
  if(TARGET torvane_${folder})
    target_link_libraries(torvane_${folder}_ui PUBLIC torvane_${folder})
  endif()
  target_compile_options(torvane_${folder}_ui PRIVATE ${TORVANE_WARNINGS})
  if(folder STREQUAL "core")
    _torvane_pch(torvane_core_ui ${TORVANE_PCH_WIDGETS})
  else()
    _torvane_pch_from(torvane_${folder}_ui torvane_core_ui)
  endif()
endfunction()

function(torvane_program name)
  cmake_parse_arguments(ARG "UNTESTED" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(NOT ARG_UNTESTED)
    set_property(GLOBAL APPEND PROPERTY TORVANE_TESTED_PROGRAMS ${name})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_compile_options(${name} PRIVATE ${TORVANE_WARNINGS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TORVANE_INSTALL_DIR})
endfunction()

# 0: every GoogleTest test is a CTest test of its own (ctest -R picks one). N: every test program
# is N CTest tests, each running its share; far fewer program starts for the whole suite.
set(TORVANE_TEST_PARTS 0 CACHE STRING "Run each test program as this many parts (0: one CTest test per test)")

function(torvane_tests folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  add_executable(test_${folder} ${srcs})
  set_property(GLOBAL APPEND PROPERTY TORVANE_TEST_PROGRAMS test_${folder})
  if(TORVANE_UNITY_TESTS)
    set_target_properties(test_${folder} PROPERTIES UNITY_BUILD ON)
  endif()
  target_link_libraries(test_${folder} PRIVATE torvane_test_support ${ARG_LIBS} GTest::gtest GTest::gmock)
  target_compile_options(test_${folder} PRIVATE ${TORVANE_WARNINGS})
  if(TORVANE_PCH)
    target_precompile_headers(test_${folder} REUSE_FROM torvane_test_pch)
  endif()
  if(TORVANE_TEST_PARTS GREATER 0)
    # The program runs in TORVANE_TEST_PARTS parts side by side, each with its share of the
    # tests (GoogleTest's sharding): one start of the program per part instead of per test.
    math(EXPR last "${TORVANE_TEST_PARTS} - 1")
    foreach(index RANGE ${last})
      math(EXPR part "${index} + 1")
      set(name "${folder}:part${part}of${TORVANE_TEST_PARTS}")
      add_test(NAME ${name} COMMAND test_${folder})
      set_tests_properties(${name} PROPERTIES LABELS ${folder} ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${TORVANE_TEST_PARTS};GTEST_SHARD_INDEX=${index}")
    endforeach()
  else()
    gtest_discover_tests(test_${folder}
      PROPERTIES LABELS ${folder} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# test_programs: what the tests need and nothing more (no benchmark, no program only people use),
# for a build that only runs the tests. Called once every test folder has been added.
function(torvane_test_programs)
  get_property(tests GLOBAL PROPERTY TORVANE_TEST_PROGRAMS)
  get_property(programs GLOBAL PROPERTY TORVANE_TESTED_PROGRAMS)
  add_custom_target(test_programs)
  add_dependencies(test_programs ${tests} ${programs})
endfunction()
