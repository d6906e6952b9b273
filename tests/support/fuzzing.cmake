# tunora_add_fuzzer(name SOURCES <target file> LIBS <libs> CORPUS <seed folder>)
# The target file defines LLVMFuzzerTestOneInput. Every build gets a replay test that
# feeds each seed to it (run by CTest, so CI replays the corpus); a build configured with
# clang and -DTUNORA_BUILD_FUZZERS=ON (scripts/fuzz) also gets the libFuzzer binary
# <name>_libfuzzer with ASan and UBSan.
function(tunora_add_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/ REGEX "^[^/]")
  if(NOT IS_ABSOLUTE ${ARG_CORPUS})
    set(ARG_CORPUS ${CMAKE_CURRENT_LIST_DIR}/${ARG_CORPUS})
  endif()
  add_executable(${name}_replay ${ARG_SOURCES} ${TUNORA_ROOT}/tests/support/fuzz_replay.cpp)
  target_link_libraries(${name}_replay PRIVATE tunora_warnings ${ARG_LIBS})
  add_test(NAME ${name}_replay COMMAND ${name}_replay ${ARG_CORPUS})
  set_tests_properties(${name}_replay PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(TUNORA_BUILD_FUZZERS AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(${name}_libfuzzer ${ARG_SOURCES})
    target_compile_options(${name}_libfuzzer PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name}_libfuzzer PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name}_libfuzzer PRIVATE ${ARG_LIBS})
  endif()
endfunction()
