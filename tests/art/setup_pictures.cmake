tunora_add_qtest(tst_setup_pictures LIBS art)
