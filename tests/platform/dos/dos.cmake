tunora_add_qtest(tst_drives LIBS platform)
