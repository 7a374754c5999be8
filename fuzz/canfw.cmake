# Fuzzer of the CAN firmware server client's answer readers: header and chunks.
target_compile_options(canfw PRIVATE -fsanitize=fuzzer-no-link)
kelm_add_fuzzer(fuzz_canfwanswer SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_canfwanswer.cpp LIBS canfw)
