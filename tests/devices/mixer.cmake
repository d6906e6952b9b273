# The mixer line component on the scripted fake mixer, and on real mixers: the test
# sound card through alsa-lib, the private PulseAudio of scripts/test, no card at all.
tunora_add_qtest(tst_mixer SOURCES mixer_binding.cpp LIBS devices)
tunora_add_qtest(tst_mixer_alsa SOURCES mixer_alsa.cpp LIBS devices tunora_test_card)
