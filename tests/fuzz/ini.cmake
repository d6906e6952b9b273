tunora_add_fuzzer(fuzz_ini SOURCES fuzz_ini.cpp LIBS platform CORPUS corpus/fuzz_ini)
