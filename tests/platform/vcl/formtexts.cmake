tunora_add_qtest(tst_vcl_formtexts SOURCES formtexts_walk.cpp LIBS platform)
