# The main window of the radio program, in the test process, against the adapter
# simulator on pseudo-terminals and a fake sound card; and the program itself.
if(TARGET radio_app AND TARGET adapter_sim)
  # The tests reach the window's controls through its generated form class.
  get_target_property(radio_app_autogen radio_app AUTOGEN_BUILD_DIR)
  if(NOT radio_app_autogen)
    set(radio_app_autogen ${CMAKE_BINARY_DIR}/radio/radio_app_autogen)
  endif()
  foreach(test tst_radiou_start tst_radiou_settings tst_radiou_tuning tst_radiou_presets
      tst_recorder tst_wavefiles tst_recorder_sound)
    if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/${test}.cpp)
      tunora_add_qtest(${test} SOURCES ${test}.cpp radiorig.cpp radiorig.h
        LIBS radio_app adapter_sim TIMEOUT 300)
      target_include_directories(${test} PRIVATE ${radio_app_autogen}/include)
      set_target_properties(${test} PROPERTIES AUTOUIC OFF)
      add_dependencies(${test} radio_app)
    endif()
  endforeach()
  if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/tst_radio_program.cpp)
    tunora_add_qtest(tst_radio_program LIBS adapter_sim TIMEOUT 120)
    add_dependencies(tst_radio_program radio radio-adapter-sim)
  endif()
endif()
