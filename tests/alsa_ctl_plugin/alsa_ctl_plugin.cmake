# The test sound card: an ALSA control plugin that alsa-lib loads by the file name it
# expects (libasound_module_ctl_<type>.so), through the asoundrc the tests write; and
# the helper that sets it up for a test and drives amixer against it.
add_library(tunora_test_ctl MODULE ${CMAKE_CURRENT_LIST_DIR}/tunora_test_ctl.c)
set_target_properties(tunora_test_ctl PROPERTIES
  OUTPUT_NAME asound_module_ctl_tunora_test
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/alsa-plugins
  C_VISIBILITY_PRESET default)
target_link_libraries(tunora_test_ctl PRIVATE PkgConfig::ALSA tunora_warnings)
# alsa-lib's plugin headers export the entry point as a loadable plugin only with PIC.
target_compile_definitions(tunora_test_ctl PRIVATE PIC)

add_library(tunora_test_card STATIC
  ${CMAKE_CURRENT_LIST_DIR}/testcard.cpp ${CMAKE_CURRENT_LIST_DIR}/testcard.h)
target_include_directories(tunora_test_card PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(tunora_test_card PUBLIC Qt6::Core Qt6::Test PRIVATE tunora_warnings)
target_compile_definitions(tunora_test_card PRIVATE
  TUNORA_TEST_CTL_PLUGIN="$<TARGET_FILE:tunora_test_ctl>")
add_dependencies(tunora_test_card tunora_test_ctl)
