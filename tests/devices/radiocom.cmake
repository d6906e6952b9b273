tunora_add_qtest(tst_radiocom LIBS devices adapter_sim)
