tunora_add_qtest(tst_timer LIBS platform)
