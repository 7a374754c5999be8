# Fuzzers of the relay server message readers: device list and connect result.
kelm_add_fuzzer(fuzz_relaydevicelist SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_relaydevicelist.cpp LIBS link)
kelm_add_fuzzer(fuzz_relayconnectresult SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_relayconnectresult.cpp LIBS link)
# It checks the connection against the plain framing model the tests share.
target_include_directories(fuzz_relayconnectresult PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
