# The string table, the form texts and the two preset dialogs. Until the radio_app
# library stands, their sources are built here into a library of their own.
if(TARGET radio_app)
  set(radio_texts_lib radio_app)
else()
  set(radio_texts_lib radio_texts_dialogs)
  set(dir ${TUNORA_ROOT}/radio)
  add_library(radio_texts_dialogs STATIC
    ${dir}/strings.cpp ${dir}/formtexts.cpp ${dir}/presetdialog.cpp
    ${dir}/memorize.cpp ${dir}/memorize.h ${dir}/memorize.ui
    ${dir}/editu.cpp ${dir}/editu.h ${dir}/editu.ui)
  target_include_directories(radio_texts_dialogs PUBLIC ${TUNORA_ROOT})
  target_link_libraries(radio_texts_dialogs PUBLIC platform devices PRIVATE tunora_warnings)
  set_target_properties(radio_texts_dialogs PROPERTIES AUTOUIC_SEARCH_PATHS ${dir})
endif()

tunora_add_qtest(tst_strings LIBS ${radio_texts_lib})
tunora_add_qtest(tst_formtexts LIBS ${radio_texts_lib})
tunora_add_qtest(tst_memorize LIBS ${radio_texts_lib})
tunora_add_qtest(tst_editu LIBS ${radio_texts_lib})
