tunora_add_fuzzer(fuzz_wav SOURCES fuzz_wav.cpp LIBS platform CORPUS corpus/fuzz_wav)
