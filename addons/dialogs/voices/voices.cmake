# The voice dialogs of the dialogs add-on (included by its CMakeLists.txt, so paths are
# from addons/dialogs): the part's voice list, the arpeggio, phrase and wave lists, storing
# a voice.
target_sources(terla_dialogs_core PRIVATE
  voices/arpselectdialog.cpp
  voices/companionwatch.cpp
  voices/listform.cpp
  voices/listselectieditorextensions.cpp
  voices/parameteraddress.cpp
  voices/storedialog.cpp
  voices/valuelist.cpp
  voices/voicecategories.cpp
  voices/voicelist.cpp
  voices/voicelistcategory.cpp
  voices/wavelistieditorextensions.cpp
  voices/waveselectdialog.cpp
  voices/zlistbox.cpp)
terla_add_test(dialogs_voices_tests
  SOURCES
    voices/tests/storedialog_test.cpp
    voices/tests/valuelistdialogs_test.cpp
    voices/tests/voicefeatures_test.cpp
    voices/tests/voicelist_test.cpp
  LIBS terla_dialogs_core rack_xdk21_console Qt6::Test)
if(TERLA_BUILD_TESTS)
  target_compile_definitions(dialogs_voices_tests PRIVATE TERLA_RENDER_DIR="${CMAKE_BINARY_DIR}/renders")
endif()
# The part voice list as a user runs it: terla-host's parts, the editor and the add-ons from
# the program folder, on the loopback driver with the simulated rack.
terla_add_end_to_end_test(dialogs_voices_e2e_tests
  SOURCES voices/tests/voicelist_e2e_test.cpp
  LIBS terla_hostapp rack_xdk21_memapi rack_xdk21_utilities terla_platform Qt6::Test)
