# cmake -DPROGRAM=quorrel -DVERSION=x.y.z -DOUTPUT=quorrel.6 -P ManPage.cmake
# Writes the manual page from the program's own --help, so the two never disagree.
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE usage RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed: ${status}")
endif()
string(REPLACE "\\" "\\e" usage "${usage}")
string(REPLACE "-" "\\-" usage "${usage}")
# Semicolons would split CMake's list of lines; they come back at the end.
string(REPLACE ";" "<semicolon>" usage "${usage}")
string(REPLACE "\n" ";" lines "${usage}")
set(options "")
foreach(line IN LISTS lines)
  if(line MATCHES "^  (\\\\-\\\\-[^ ].*[^ ]|\\\\-\\\\-[^ ]+)   *([^ ].*)$")
    # "  --name VALUE    what it does": the option and its text, two blanks or more apart.
    string(APPEND options ".TP\n.B ${CMAKE_MATCH_1}\n${CMAKE_MATCH_2}\n")
  elseif(line MATCHES "^      *([^ ].*)$")
    string(APPEND options "${CMAKE_MATCH_1}\n")
  endif()
endforeach()
string(REPLACE "<semicolon>" ";" options "${options}")
string(TIMESTAMP today "%Y-%m-%d" UTC)
file(WRITE ${OUTPUT} ".TH QUORREL 6 \"${today}\" \"quorrel ${VERSION}\" \"Games\"
.SH NAME
quorrel \\- four\\-seat card game of pairs
.SH SYNOPSIS
.B quorrel
[\\fIoptions\\fR]
.SH DESCRIPTION
Four seats play at one table. Each seat holds five cards; on a turn a player draws from the deck or
takes the top discard, and a six\\-card hand in which every card pairs with another wins. Without
options the game opens its window. F11 or Alt+Enter toggles fullscreen.
.SH OPTIONS
${options}.SH ENVIRONMENT
.TP
.B QUORREL_ASSETS
the game's asset directory, as \\fB\\-\\-assets\\fR.
.SH FILES
.TP
.I ~/.local/share/quorrel/
the player's data: the preferences file and the settings.
")
