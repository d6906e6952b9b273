foreach(unit rotary ledlabel lrgauge slideru qelbmp animate vumhint)
  tunora_add_qtest(tst_${unit} LIBS controls)
endforeach()
