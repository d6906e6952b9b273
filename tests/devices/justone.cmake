tunora_add_qtest(tst_justone LIBS devices)

# A program with a single-instance guard, so that tests can start copies of it.
add_executable(justone_helper ${CMAKE_CURRENT_LIST_DIR}/justone_helper.cpp)
target_link_libraries(justone_helper PRIVATE devices tunora_warnings)
add_dependencies(tst_justone justone_helper)
