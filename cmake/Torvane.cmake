# Helpers that give every subsystem folder the same shape:
#   torvane_logic(<folder> [LIBS ...])   -> torvane_<folder> from <folder>/*.cpp (Qt Core, never Widgets)
#   torvane_ui(<folder> [LIBS ...])      -> torvane_<folder>_ui from <folder>/ui/*.cpp
#   torvane_program(<name> SOURCES ... [LIBS ...]) -> an executable in the installation folder
#   torvane_tests(<folder> [LIBS ...])   -> test_<folder> from tests/<folder>/*.cpp, label <folder>

set(TORVANE_WARNINGS -Wall -Wextra)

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
  add_library(torvane_${folder} STATIC ${srcs} ${hdrs})
  target_include_directories(torvane_${folder} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(torvane_${folder} PUBLIC Qt6::Core ${ARG_LIBS})
  target_compile_options(torvane_${folder} PRIVATE ${TORVANE_WARNINGS})
  target_compile_definitions(torvane_${folder} PUBLIC
    TORVANE_VERSION="${PROJECT_VERSION}")
  # Logic stays free of widgets.
  get_target_property(libs torvane_${folder} LINK_LIBRARIES)
  if("Qt6::Widgets" IN_LIST libs)
    message(FATAL_ERROR "torvane_${folder} must not link Qt6::Widgets")
  endif()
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
  add_library(torvane_${folder}_ui STATIC ${srcs} ${hdrs})
  target_include_directories(torvane_${folder}_ui PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(torvane_${folder}_ui PUBLIC Qt6::Widgets ${ARG_LIBS})
  if(TARGET torvane_${folder})
    target_link_libraries(torvane_${folder}_ui PUBLIC torvane_${folder})
  endif()
  target_compile_options(torvane_${folder}_ui PRIVATE ${TORVANE_WARNINGS})
endfunction()

function(torvane_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_compile_options(${name} PRIVATE ${TORVANE_WARNINGS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TORVANE_INSTALL_DIR})
endfunction()

function(torvane_tests folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  add_executable(test_${folder} ${srcs})
  target_link_libraries(test_${folder} PRIVATE torvane_test_support ${ARG_LIBS} GTest::gtest GTest::gmock)
  target_compile_options(test_${folder} PRIVATE ${TORVANE_WARNINGS})
  target_compile_definitions(test_${folder} PRIVATE
    TORVANE_INSTALL_DIR="${TORVANE_INSTALL_DIR}"
    TORVANE_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data")
  gtest_discover_tests(test_${folder}
    PROPERTIES LABELS ${folder} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
