tunora_add_fuzzer(fuzz_szdd SOURCES fuzz_szdd.cpp LIBS platform CORPUS corpus/fuzz_szdd)
