tunora_add_fuzzer(fuzz_replies SOURCES fuzz_replies.cpp LIBS devices adapter_sim
  CORPUS corpus/fuzz_replies)
