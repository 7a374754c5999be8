# Fuzzers of the link's parsers of outside input: frames and answer payloads.
# The library they exercise is instrumented too, so coverage guides the search.
target_compile_options(link PRIVATE -fsanitize=fuzzer-no-link)
kelm_add_fuzzer(fuzz_parseframe SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_parseframe.cpp
                ${PROJECT_SOURCE_DIR}/tests/support/fakeconnection.cpp LIBS link)
target_include_directories(fuzz_parseframe PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
kelm_add_fuzzer(fuzz_answerpayloads SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_answerpayloads.cpp LIBS link)
