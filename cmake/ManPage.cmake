# cmake -DPROGRAM=exe -DVERSION=x.y.z -DTEMPLATE=page.in -DOUTPUT=page -P ManPage.cmake
# Writes a manual page from its template and the program's own --help, so the two never disagree:
# every "  --option VALUE   what it does" line of the help becomes an entry of @OPTIONS@.
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE usage RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed: ${status}")
endif()
string(REPLACE "\\" "\\e" usage "${usage}")
string(REPLACE "-" "\\-" usage "${usage}")
# Semicolons would split CMake's list of lines; they come back at the end.
string(REPLACE ";" "<semicolon>" usage "${usage}")
string(REPLACE "\n" ";" lines "${usage}")
set(OPTIONS "")
foreach(line IN LISTS lines)
  if(line MATCHES "^  (\\\\-\\\\-[^ ].*[^ ]|\\\\-\\\\-[^ ]+)   *([^ ].*)$")
    # The option and its text, two blanks or more apart.
    string(APPEND OPTIONS ".TP\n.B ${CMAKE_MATCH_1}\n${CMAKE_MATCH_2}\n")
  elseif(line MATCHES "^      *([^ ].*)$")
    string(APPEND OPTIONS "${CMAKE_MATCH_1}\n")
  endif()
endforeach()
string(REPLACE "<semicolon>" ";" OPTIONS "${OPTIONS}")
string(TIMESTAMP DATE "%Y-%m-%d" UTC)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
