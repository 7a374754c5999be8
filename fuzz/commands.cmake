# Fuzzer of the handler's file download engine against answers from the input.
target_compile_options(commands PRIVATE -fsanitize=fuzzer-no-link)
kelm_add_fuzzer(fuzz_downloadfile SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_downloadfile.cpp
                ${PROJECT_SOURCE_DIR}/tests/support/fakeconnection.cpp
                ${PROJECT_SOURCE_DIR}/tests/support/simulatedterminal.cpp
                ${PROJECT_SOURCE_DIR}/tests/support/frontframer.cpp LIBS commands model link)
target_include_directories(fuzz_downloadfile PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
