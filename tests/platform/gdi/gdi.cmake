tunora_add_qtest(tst_gdi LIBS platform)
