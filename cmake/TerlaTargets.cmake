include(GenerateExportHeader)

# terla_add_library(<name> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...] [MODULE])
# A shared library with its own export macro <NAME>_EXPORT from "<name>_export.h".
# Sources include headers as "<folder>/<file>.h" from the top of the tree.
function(terla_add_library name)
  cmake_parse_arguments(ARG "MODULE" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(ARG_MODULE)
    add_library(${name} MODULE ${ARG_SOURCES})
  else()
    add_library(${name} SHARED ${ARG_SOURCES})
  endif()
  set(export_dir ${CMAKE_BINARY_DIR}/exports)
  generate_export_header(${name} EXPORT_FILE_NAME ${export_dir}/${name}_export.h)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${export_dir})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# terla_add_test(<name> SOURCES ... LIBS ...)
# A GoogleTest program; each test case runs in a process of its own under CTest.
function(terla_add_test name)
  if(NOT TERLA_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      TIMEOUT 120
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config;TERLA_MIDI_DRIVER=loopback;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tools/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()

# terla_add_addon(<module> CORE <core> FACTORY <file> SOURCES ...)
# An add-on: its code as a static library, which its tests and benchmarks link since the
# module cannot be linked, and the module the shell loads, the factory over that library.
function(terla_add_addon module)
  cmake_parse_arguments(ARG "" "CORE;FACTORY" "SOURCES" ${ARGN})
  add_library(${ARG_CORE} STATIC ${ARG_SOURCES})
  target_include_directories(${ARG_CORE} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${ARG_CORE} PUBLIC
    terla_addon_framework rack_xdk21_widgets rack_xdk21_memapi rack_xdk21_utilities terla_platform Qt6::Widgets)
  terla_add_library(${module} MODULE SOURCES ${ARG_FACTORY} PRIVATE_LIBS ${ARG_CORE})
endfunction()

# terla_add_end_to_end_test(<name> SOURCES ... LIBS ...)
# A test of the editor as a user runs it: terla-host's parts with the editor library and
# every add-on of the program folder, built before the test runs.
function(terla_add_end_to_end_test name)
  if(NOT TERLA_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  terla_add_test(${name} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS})
  add_dependencies(${name} editor)
  target_compile_definitions(${name} PRIVATE TERLA_EDITOR_LIBRARY="$<TARGET_FILE:rack_xdk21_genericeditor>")
endfunction()
