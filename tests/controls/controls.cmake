foreach(unit rotary ledlabel lrgauge slideru qelbmp animate)
  tunora_add_qtest(tst_${unit} LIBS controls)
endforeach()
