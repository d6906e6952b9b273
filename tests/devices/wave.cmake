tunora_add_qtest(tst_wave SOURCES tst_wave.cpp ../platform/audio/alsatestconfig.cpp LIBS devices)
