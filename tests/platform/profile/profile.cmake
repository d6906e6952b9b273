tunora_add_qtest(tst_privateprofile LIBS platform)

# Writes keys of an INI file from a process of its own, for the tests of concurrent and
# interrupted writes.
add_executable(profile_writer ${CMAKE_CURRENT_LIST_DIR}/profile_writer.cpp)
target_link_libraries(profile_writer PRIVATE platform tunora_warnings)
add_dependencies(tst_privateprofile profile_writer)
