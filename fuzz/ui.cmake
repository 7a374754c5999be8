# Fuzzer of the preferences file reader; built from its own source so the
# widgets library stays out of the fuzz build.
kelm_add_fuzzer(fuzz_preferences SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_preferences.cpp
                ${PROJECT_SOURCE_DIR}/ui/preferencesreader.cpp LIBS Qt5::Core)
target_include_directories(fuzz_preferences PRIVATE ${PROJECT_SOURCE_DIR}/ui)
