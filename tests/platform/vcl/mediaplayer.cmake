tunora_add_qtest(tst_mediaplayer LIBS platform)
