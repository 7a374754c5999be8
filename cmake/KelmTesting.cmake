# kelm_add_test(<name> SOURCES <files...> LIBS <targets...> LABELS <labels...> [TIMEOUT <s>])
# One QtTest executable, run by CTest in a working directory of its own under
# the offscreen platform, with a time-out.
function(kelm_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt5::Test ${T_LIBS})
  set(wd ${CMAKE_BINARY_DIR}/testwd/${name})
  file(MAKE_DIRECTORY ${wd})
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${wd})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    LABELS "${T_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()

# kelm_window_tests(<tests...>): tests that build whole windows, each with the window's worker thread and most
# with a simulated terminal's too. They take two of ctest's processors each, so `ctest -j8` runs at most four of
# them at once beside the light tests: eight together outran their time-outs on a busy machine.
function(kelm_window_tests)
  set_tests_properties(${ARGN} PROPERTIES PROCESSORS 2)
endfunction()

# kelm_print_test_env(<test>): the environment of a test that prints through
# Qt's CUPS support (see tests/labels/lsan_print.supp).
function(kelm_print_test_env name)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/labels/lsan_print.supp:use_tls=0:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()

# kelm_add_fuzzer(<name> SOURCES <files...> LIBS <targets...>)
function(kelm_add_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  set_property(GLOBAL APPEND PROPERTY KELM_FUZZERS ${name})
endfunction()
