tunora_add_qtest(tst_control LIBS platform)
