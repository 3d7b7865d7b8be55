# Writes the manual page from packaging/skyloom.1.in, taking its synopsis and options from
# what the built program prints for --help, so the page and --help cannot tell different
# stories; then its gzip'd copy, without name or time stamp so that every build is the same.
# Run as: cmake -DPROGRAM=... -DTEMPLATE=... -DOUTPUT=... -DVERSION=... -DDATE=...
#               -DSUMMARY=... -P ManPage.cmake
foreach(name PROGRAM TEMPLATE OUTPUT VERSION DATE SUMMARY)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "ManPage.cmake needs -D${name}=")
  endif()
endforeach()

# Sanitizer builds run the program too; a leak report at exit is not the page's business.
# In English whatever the build machine's language.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                        --unset=LANGUAGE LC_ALL=C.UTF-8 ASAN_OPTIONS=detect_leaks=0
                        "${PROGRAM}" --help
                OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help exited ${status}")
endif()

# Roman text for troff: backslashes written as \e, a leading dot or quote made literal, and
# every dash a plain ASCII one (\-), since option and view names are meant to be typed.
function(roff_text out text)
  string(ASCII 1 semicolon)
  string(REPLACE "${semicolon}" ";" text "${text}")
  string(STRIP "${text}" text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# "-h, --help" and "--view <NAME>": bold names, an italic value name.
function(roff_names out names)
  string(REPLACE "-" "\\-" names "${names}")
  string(REGEX REPLACE "(\\\\-[^ ,<]+)" "\\\\fB\\1\\\\fR" names "${names}")
  string(REGEX REPLACE "<([^>]+)>" "\\\\fI\\1\\\\fR" names "${names}")
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# Qt lays each option out as "  NAMES  DESCRIPTION" (the names hold single spaces only), the
# description wrapped onto lines indented to its column. The usage lines before the first
# option are written in the page itself; a blank line ends the list.
# CMake lists split at semicolons: a description's own ones stand in as \x01 meanwhile.
string(ASCII 1 semicolon)
string(REPLACE ";" "${semicolon}" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(count 0)
set(done FALSE)
foreach(line IN LISTS lines)
  if(done)
    if(NOT line STREQUAL "")
      message(FATAL_ERROR "cannot read this line of --help after the options: '${line}'")
    endif()
  elseif(line MATCHES "^  (-([^ ]| [^ ])*)(  +([^ ].*))?$")
    math(EXPR count "${count} + 1")
    set(names_${count} "${CMAKE_MATCH_1}")
    set(text_${count} "${CMAKE_MATCH_4}")
  elseif(count GREATER 0 AND line MATCHES "^   +([^ ].*)$")
    string(APPEND text_${count} " ${CMAKE_MATCH_1}")
  elseif(count GREATER 0 AND line STREQUAL "")
    set(done TRUE)
  elseif(count GREATER 0)
    message(FATAL_ERROR "cannot read this line of --help: '${line}'")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "--help lists no options:\n${help}")
endif()

# A synopsis line per option that only prints (--help, --version), one line with the rest.
set(OPTIONS "")
set(SYNOPSIS "")
set(startup "")
foreach(i RANGE 1 ${count})
  roff_names(names "${names_${i}}")
  roff_text(text "${text_${i}}")
  string(APPEND OPTIONS ".TP\n${names}\n${text}\n")
  # The long name, with its value if it takes one.
  string(REGEX MATCH "--[^ ,]+( <[^>]+>)?$" long "${names_${i}}")
  roff_names(long "${long}")
  if(long MATCHES "fI")
    string(APPEND startup " [${long}]")
  else()
    string(APPEND SYNOPSIS ".B skyloom\n${long}\n.br\n")
  endif()
endforeach()
string(STRIP "${startup}" startup)
set(SYNOPSIS ".B skyloom\n${startup}\n.br\n${SYNOPSIS}")
string(REGEX REPLACE "\n.br\n$" "" SYNOPSIS "${SYNOPSIS}")
string(REGEX REPLACE "\n$" "" OPTIONS "${OPTIONS}")

configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
execute_process(COMMAND gzip -9n -c "${OUTPUT}" OUTPUT_FILE "${OUTPUT}.gz" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip ${OUTPUT} failed")
endif()
