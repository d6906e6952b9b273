tunora_add_qtest(tst_drives LIBS platform)
tunora_add_qtest(tst_directories LIBS platform)
