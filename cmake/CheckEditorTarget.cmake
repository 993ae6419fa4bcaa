# cmake -DBUILD_DIR=<dir> -P CheckEditorTarget.cmake: fails when building the editor target
# would build a test, fuzzer or benchmark.
execute_process(COMMAND ninja -C ${BUILD_DIR} -t commands editor
  OUTPUT_VARIABLE commands RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ninja could not list the editor target's commands")
endif()
string(REGEX MATCHALL "[^ ]*(gtest|benchmark|/tests/|/bench/|/fuzz/)[^ ]*" extra "${commands}")
if(extra)
  list(REMOVE_DUPLICATES extra)
  message(FATAL_ERROR "the editor target builds more than the editor: ${extra}")
endif()
string(FIND "${commands}" "terla-host" host)
string(FIND "${commands}" "rack_xdk21_editor_mainLayer_addon" mixer)
if(host EQUAL -1 OR mixer EQUAL -1)
  message(FATAL_ERROR "the editor target does not build terla-host and the mixer add-on")
endif()
