# The setup program: its units in the test process, the dialog reached through its
# generated form class as the radio's main window is, the disk-set builder, and the
# program itself run from a disk set.
if(TARGET setup_app)
  tunora_add_qtest(tst_backdrop LIBS setup_app)
  tunora_add_qtest(tst_setup_strings LIBS setup_app)
  tunora_add_qtest(tst_winver LIBS setup_app)

  get_target_property(setup_app_autogen setup_app AUTOGEN_BUILD_DIR)
  if(NOT setup_app_autogen)
    set(setup_app_autogen ${CMAKE_BINARY_DIR}/setup/setup_app_autogen)
  endif()
  foreach(test tst_backu tst_instu_create tst_instu_pages)
    tunora_add_qtest(${test} SOURCES ${test}.cpp setuprig.cpp setuprig.h LIBS setup_app)
    target_include_directories(${test} PRIVATE ${setup_app_autogen}/include)
    set_target_properties(${test} PROPERTIES AUTOUIC OFF)
    add_dependencies(${test} setup_app)
  endforeach()

  tunora_add_qtest(tst_disk_set LIBS platform TIMEOUT 300)
  add_dependencies(tst_disk_set make-disk-set setup radio)
  tunora_add_qtest(tst_setup_program TIMEOUT 120)
  add_dependencies(tst_setup_program make-disk-set setup radio)
endif()
