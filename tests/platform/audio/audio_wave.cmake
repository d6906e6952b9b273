tunora_add_qtest(tst_wavfile LIBS platform)
tunora_add_qtest(tst_wavein SOURCES tst_wavein.cpp alsatestconfig.cpp LIBS platform)
tunora_add_qtest(tst_alsawave SOURCES tst_alsawave.cpp alsatestconfig.cpp LIBS platform)
tunora_add_qtest(tst_wavedevice LIBS platform)
