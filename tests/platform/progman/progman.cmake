tunora_add_qtest(tst_progman LIBS platform)
target_compile_definitions(tst_progman PRIVATE MENU_READER="${CMAKE_CURRENT_LIST_DIR}/menu_reader.py")
