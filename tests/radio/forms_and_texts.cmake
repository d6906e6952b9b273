# The string table, the form texts and the two preset dialogs. Until the radio_app
# library stands, their sources are built here into a library of their own.
if(TARGET radio_app)
  set(radio_texts_lib radio_app)
else()
  set(radio_texts_lib radio_texts_dialogs)
  add_library(radio_texts_dialogs STATIC
    ${TUNORA_ROOT}/radio/strings.cpp ${TUNORA_ROOT}/radio/formtexts.cpp)
  target_include_directories(radio_texts_dialogs PUBLIC ${TUNORA_ROOT})
  target_link_libraries(radio_texts_dialogs PUBLIC platform PRIVATE tunora_warnings)
endif()

tunora_add_qtest(tst_strings LIBS ${radio_texts_lib})
tunora_add_qtest(tst_formtexts LIBS ${radio_texts_lib})
