# Fuzzer of the data model's reader of outside input: SETTINGS and BASE item lists.
target_compile_options(model PRIVATE -fsanitize=fuzzer-no-link)
kelm_add_fuzzer(fuzz_settingsimage SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_settingsimage.cpp LIBS model)
