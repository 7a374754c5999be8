# kelm_add_library(<target> LIBS <deps...>): one library per subsystem folder,
# built from every source in the folder (new files need no CMake edit).
function(kelm_add_library target)
  cmake_parse_arguments(L "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(NOT srcs)
    return()
  endif()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${L_LIBS})
endfunction()

# kelm_add_folder_tests(<label> LIBS <deps...>): every tst_*.cpp in the folder
# becomes one test; tst_e2e_*.cpp also carries the e2e label.
function(kelm_add_folder_tests label)
  cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(src ${tests})
    get_filename_component(name ${src} NAME_WE)
    set(labels ${label})
    if(name MATCHES "^tst_e2e_")
      list(APPEND labels e2e)
    endif()
    kelm_add_test(${name} SOURCES ${src} LIBS ${F_LIBS} LABELS ${labels})
  endforeach()
endfunction()
