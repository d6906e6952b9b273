tunora_add_qtest(tst_pictures LIBS art)
