tunora_add_qtest(tst_adaptersim LIBS devices adapter_sim)
add_dependencies(tst_adaptersim radio-adapter-sim)
