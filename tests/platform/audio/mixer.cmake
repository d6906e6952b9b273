# The mixer model on the test sound card through the real alsa-lib.
tunora_add_qtest(tst_mixer_card SOURCES mixer_card.cpp LIBS platform tunora_test_card)
