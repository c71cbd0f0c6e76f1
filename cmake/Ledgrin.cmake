# ledgrin_library(NAME [QT module] [SOURCES ...] [EXCLUDE ...] [LIBS ...]): a static library of every
# source file in the current folder, or of the SOURCES named, less the EXCLUDE named; on Qt Widgets
# unless another Qt module is named.
function(ledgrin_library name)
  cmake_parse_arguments(L "" "QT" "LIBS;SOURCES;EXCLUDE" ${ARGN})
  if(NOT L_QT)
    set(L_QT Widgets)
  endif()
  if(L_SOURCES)
    list(TRANSFORM L_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
  else()
    file(GLOB sources CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  endif()
  foreach(excluded IN LISTS L_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC Qt6::${L_QT} ${L_LIBS})
  else()
    # A subsystem with nothing to compile yet still takes part in the links.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE Qt6::${L_QT} ${L_LIBS})
  endif()
endfunction()

# ledgrin_test(NAME SOURCES ... [LIBS ...] [ENV ...]): one Qt Test program run by CTest off screen.
function(ledgrin_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  target_compile_definitions(${name} PRIVATE LEDGRIN_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
                             LEDGRIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0;${T_ENV}"
    TIMEOUT 600)
endfunction()
