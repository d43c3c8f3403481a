# Runs `quorvel-cli check` on a profile with a gap in its options and
# expects exit code 2 and the problem's code at its line.
#   cmake -D program=... -D emulator=... -D profile=... -P expect_check.cmake
execute_process(COMMAND ${emulator} ${program} check ${profile}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 2)
  message(FATAL_ERROR "exit code ${code}, expected 2\n${out}${err}")
endif()
if(NOT out MATCHES "option_gap.ini:6: Q306 ")
  message(FATAL_ERROR "no Q306 at line 6 in:\n${out}")
endif()
