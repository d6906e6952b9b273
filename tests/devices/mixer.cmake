# The mixer line component on the scripted fake mixer.
tunora_add_qtest(tst_mixer SOURCES mixer_binding.cpp LIBS devices)
