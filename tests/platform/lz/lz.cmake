tunora_add_qtest(tst_lzexpand LIBS platform)

# Copies one file through the LZ calls in a process of its own, under a file size limit,
# for the full-disk case.
add_executable(lz_copy_helper ${CMAKE_CURRENT_LIST_DIR}/lz_copy_helper.cpp)
target_link_libraries(lz_copy_helper PRIVATE platform tunora_warnings)
add_dependencies(tst_lzexpand lz_copy_helper)
