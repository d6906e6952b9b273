tunora_add_qtest(tst_radio_pictures LIBS art)
