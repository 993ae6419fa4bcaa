# The transfer dialogs: setup, bulk receive and bulk transmit, and the monitor windows.
target_sources(terla_dialogs_core PRIVATE
  transfer/bulkdialog.cpp
  transfer/companionlinks.cpp
  transfer/labelfit.cpp
  transfer/presetreceivedialog.cpp
  transfer/progressrelay.cpp
  transfer/receivedialog.cpp
  transfer/receivingdialog.cpp
  transfer/setupdialog.cpp
  transfer/transfertypes.cpp
  transfer/transmitactions.cpp
  transfer/transmitdialog.cpp
  transfer/transmittingdialog.cpp
  transfer/transmitprogressieditorextensions.cpp
  transfer/typedialog.cpp
  transfer/typepanel.cpp)
target_link_libraries(terla_dialogs_core PUBLIC rack_xdk21_transport rack_xdk21_qtkvbserver)
terla_add_test(dialogs_transfer_tests
  SOURCES
    transfer/tests/dialogshot.h
    transfer/tests/transferfixture.h
    transfer/tests/presetreceivedialog_test.cpp
    transfer/tests/progressrelay_test.cpp
    transfer/tests/receivedialog_test.cpp
    transfer/tests/receivingdialog_test.cpp
    transfer/tests/setupdialog_test.cpp
    transfer/tests/transmitdialogs_test.cpp
  LIBS terla_dialogs_core rack_xdk21_console Qt6::Test)
if(TERLA_BUILD_TESTS)
  target_compile_definitions(dialogs_transfer_tests PRIVATE TERLA_RENDER_DIR="${CMAKE_BINARY_DIR}/renders")
endif()
# The transfer dialogs as a user runs them: terla-host's parts, the editor and its add-ons
# from the program folder, on the loopback driver with the simulated rack.
terla_add_end_to_end_test(dialogs_transfer_e2e_tests
  SOURCES transfer/tests/transfer_e2e_test.cpp
  LIBS terla_hostapp rack_xdk21_memapi rack_xdk21_utilities terla_simdevice terla_platform Qt6::Test)
