# quorrel_fuzz(NAME target SOURCES ... LIBS ...): one libFuzzer target, built only with QUORREL_FUZZ
# on clang, into <build>/fuzz/ (scripts/test.sh runs every program there).
if(QUORREL_FUZZ)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Everything the targets link is instrumented for coverage and checked by the sanitizers.
    # clang 14 cannot emit coroutines with coverage, ASan and the function-type check together
    # ("Cannot represent a difference across sections"), so that one check is left out.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                        -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
    add_custom_target(quorrel_fuzzers)
  else()
    message(WARNING "QUORREL_FUZZ needs clang; no fuzz targets are built")
  endif()
endif()

function(quorrel_fuzz)
  cmake_parse_arguments(QF "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT TARGET quorrel_fuzzers)
    return()
  endif()
  add_executable(${QF_NAME} ${QF_SOURCES})
  target_link_libraries(${QF_NAME} PRIVATE ${QF_LIBS} quorrel_warnings)
  target_link_options(${QF_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
  set_target_properties(${QF_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
  add_dependencies(quorrel_fuzzers ${QF_NAME})
endfunction()
