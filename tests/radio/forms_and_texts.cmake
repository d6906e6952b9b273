# The string table, the form texts and the two preset dialogs.
tunora_add_qtest(tst_strings LIBS radio_app)
tunora_add_qtest(tst_formtexts LIBS radio_app)
tunora_add_qtest(tst_memorize LIBS radio_app)
tunora_add_qtest(tst_editu LIBS radio_app)
