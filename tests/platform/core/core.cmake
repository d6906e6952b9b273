tunora_add_qtest(tst_core LIBS platform)
