tunora_add_qtest(tst_comm LIBS platform adapter_sim)
