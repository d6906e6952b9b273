tunora_add_qtest(tst_profile LIBS devices)
