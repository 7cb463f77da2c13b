# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when `kinnoli --help` names an option the man page does not: an option added to the command line
# must be documented for users too.
# Usage: cmake -DKINNOLI_BIN=kinnoli -DKINNOLI_MAN=docs/kinnoli.6 -P tests/man_page_options.cmake
execute_process(COMMAND "${KINNOLI_BIN}" --help OUTPUT_VARIABLE _help RESULT_VARIABLE _status)
if(NOT _status EQUAL 0)
  message(FATAL_ERROR "${KINNOLI_BIN} --help exited with ${_status}")
endif()
file(READ "${KINNOLI_MAN}" _man)
# In roff a hyphen meant to be typed is written \-.
string(REPLACE "\\-" "-" _man "${_man}")
# The options are the words that open a line of the list ("  --seed N", "  -h,--help").
string(REGEX MATCHALL "(\n  |,)--?[a-z][a-z-]*" _options "${_help}")
set(_missing)
set(_count 0)
foreach(_option IN LISTS _options)
  string(REGEX REPLACE "^[\n ,]+" "" _option "${_option}")
  math(EXPR _count "${_count} + 1")
  # Whole words only: --kiosk is not documented by --no-kiosk.
  string(REGEX MATCH "(^|[^a-z-])${_option}([^a-z-]|$)" _found "${_man}")
  if(NOT _found)
    list(APPEND _missing "${_option}")
  endif()
endforeach()
if(_count LESS 2)
  message(FATAL_ERROR "found no options in the output of --help:\n${_help}")
endif()
list(REMOVE_DUPLICATES _missing)
if(_missing)
  list(JOIN _missing ", " _missing)
  message(FATAL_ERROR "--help names options the man page ${KINNOLI_MAN} does not: ${_missing}")
endif()
