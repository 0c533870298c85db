# The include-direction check catches every kind of wrong include and lets
# the allowed ones pass. Each case is a small src/: a header in each folder,
# and the file that includes. Also: a check that reads no file fails.
# Run as: cmake -DCHECK=<check_include_direction.cmake> -DWORK_DIR=<dir> -P include_direction_cases.cmake
cmake_minimum_required(VERSION 3.25)

# including file | include line | "fails" or "passes"
set(cases
  [=[daily/today.cpp|#include "app/program.h"|fails]=]
  [=[daily/today.cpp|#include <app/program.h>|fails]=]
  [=[daily/today.cpp|#include "../app/program.h"|fails]=]
  [=[daily/today.cpp|#include "./../app/program.h"|fails]=]
  [=[daily/today.cpp|#include "person/../app/program.h"|fails]=]
  [=[daily/today.cpp|  #  include   <app/program.h>|fails]=]
  [=[daily/today.cpp|#include "graphics/ticker.h"|fails]=]
  [=[daily/today.cpp|#include "../graphics/ticker.h"|fails]=]
  [=[texts/text_panel.cpp|#include "daily/today.h"|fails]=]
  [=[texts/text_panel.cpp|#include "graphics/ticker.h"|fails]=]
  [=[person/zodiac.cpp|#include "daily/today.h"|fails]=]
  [=[graphics/ticker.cpp|#include "person/zodiac.h"|fails]=]
  [=[platform/timer.cpp|#include "graphics/ticker.h"|fails]=]
  [=[horoscope/categories.h|#include "platform/timer.h"|fails]=]
  [=[horoscope/categories.h|#include "hosts/common/common.h"|fails]=]
  [=[hosts/sdl/sdl_host.cpp|#include "graphics/ticker.h"|fails]=]
  [=[hosts/sdl/sdl_host.cpp|#include <app/program.h>|fails]=]
  [=[hosts/sdl/sdl_host.cpp|#include "hosts/web/web.h"|fails]=]
  [=[hosts/sdl/sdl_host.cpp|#include "../web/web.h"|fails]=]
  [=[hosts/sdl/sdl_host.cpp|#include "hosts/virtual/virtual.h"|fails]=]
  [=[hosts/common/key_queue.h|#include "hosts/posix/posix.h"|fails]=]
  [=[hosts/common/key_queue.h|#include "hosts/sdl/sdl.h"|fails]=]
  [=[hosts/posix/png_file.cpp|#include "hosts/sdl/sdl.h"|fails]=]
  [=[hosts/web/web_host.cpp|#include "hosts/posix/posix.h"|fails]=]
  [=[hosts/virtual/virtual_host.cpp|#include "hosts/posix/posix.h"|fails]=]
  [=[hosts/web/web_host.cpp|#include "hosts/key_queue.h"|fails]=]
  [=[texts/text_panel.cpp|#include "hosts/common/key_queue.h"|fails]=]
  [=[platform/timer.cpp|#include "hosts/common/common.h"|fails]=]
  [=[daily/today.cpp|#include "../../tools/command_line.h"|fails]=]
  [=[daily/today.cpp|#include "../../tests/support/test_support.h"|fails]=]
  [=[daily/today.cpp|#include "../tools/command_line.h"|fails]=]
  [=[daily/today.cpp|#include <../tools/command_line.h>|fails]=]
  [=[daily/today.cpp|#include "/usr/include/stdio.h"|fails]=]
  [=[hosts/sdl/sdl_host.cpp|#include "../../../tools/command_line.h"|fails]=]
  [=[daily/today.cpp|#include HORO_PROGRAM_HEADER|fails]=]
  [=[daily/today.cpp|#include PATH_OF(app, program.h)|fails]=]
  [=[daily/today.cpp|%:include "app/program.h"|fails]=]
  [=[daily/today.cpp|#include_next <app/program.h>|fails]=]
  [=[daily/today.cxx|#include "app/program.h"|fails]=]
  [=[daily/today.ipp|#include "app/program.h"|fails]=]
  [=[daily/today.hh|#include "app/program.h"|fails]=]
  [=[daily/today.inl|#include "app/program.h"|fails]=]
  [=[daily/today.tpp|#include "app/program.h"|fails]=]
  [=[daily/today.c++|#include "app/program.h"|fails]=]
  [=[daily/today.ixx|#include "app/program.h"|fails]=]
  [=[daily/today.cppm|#include "app/program.h"|fails]=]
  [=[graphics/ticker.cpp|#include "horoscope/horoscope.h"|passes]=]
  [=[platform/timer.cpp|#include "horoscope/horoscope.h"|passes]=]
  [=[hosts/web/web_host.cpp|#include "horoscope/horoscope.h"|passes]=]
  [=[daily/today.cpp|#include "person/zodiac.h"|passes]=]
  [=[daily/today.cpp|#include "../daily/daily.h"|passes]=]
  [=[daily/NOTES.md|#include "app/program.h"|passes]=]
  [=[daily/today.cpp|#include "today.h"|passes]=]
  [=[daily/today.cpp|#include <sys/stat.h>|passes]=]
  [=[person/entry_form.cpp|#include "graphics/ticker.h"|passes]=]
  [=[texts/text_panel.cpp|#include "person/zodiac.h"|passes]=]
  [=[hosts/sdl/sdl_host.cpp|#include "platform/timer.h"|passes]=]
  [=[hosts/sdl/sdl_host.cpp|#include <SDL.h>|passes]=]
  [=[hosts/sdl/sdl_host.cpp|#include "hosts/posix/posix.h"|passes]=]
  [=[hosts/sdl/sdl_host.cpp|#include "../common/common.h"|passes]=]
  [=[hosts/sdl/sdl_host.cpp|#include "sdl.h"|passes]=]
  [=[hosts/web/web_host.cpp|#include "hosts/common/common.h"|passes]=]
  [=[hosts/virtual/virtual_host.cpp|#include "hosts/common/common.h"|passes]=]
  [=[app/program.cpp|#include "hosts/common/key_queue.h"|passes]=]
  [=[app/main.cpp|#include "hosts/sdl/sdl.h"|passes]=]
  [=[app/program.cpp|#include <daily/today.h>|passes]=]
)

set(failures "")
set(number 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 file)
  list(GET fields 1 line)
  list(GET fields 2 expected)
  math(EXPR number "${number} + 1")
  set(tree "${WORK_DIR}/case${number}")
  file(REMOVE_RECURSE "${tree}")
  file(WRITE "${tree}/src/${file}" "${line}\n")
  foreach(layer app texts daily person graphics platform horoscope hosts/common hosts/posix hosts/virtual hosts/web hosts/sdl)
    cmake_path(GET layer FILENAME header)
    file(WRITE "${tree}/src/${layer}/${header}.h" "\n")
  endforeach()
  # Beside src/, as in the project: the tools and the tests.
  file(WRITE "${tree}/tools/command_line.h" "\n")
  file(WRITE "${tree}/tests/support/test_support.h" "\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree}/src -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  # The file's name, such as today.c++, is no pattern: it is looked for as it is.
  string(FIND "${output}" "src/${file} includes" named)
  if(expected STREQUAL "fails" AND (result EQUAL 0 OR named EQUAL -1))
    string(APPEND failures "  not caught: ${line} in src/${file}\n${output}\n")
  elseif(expected STREQUAL "passes" AND NOT result EQUAL 0)
    string(APPEND failures "  refused: ${line} in src/${file}\n${output}\n")
  endif()
endforeach()

# A folder with no source file, and a relative folder given from elsewhere,
# are not a pass.
file(MAKE_DIRECTORY "${WORK_DIR}/empty")
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK_DIR}/empty -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  string(APPEND failures "  a folder without source files passed\n")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=case1/src -P ${CHECK} WORKING_DIRECTORY ${WORK_DIR}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0 OR NOT output MATCHES "src/daily/today.cpp includes app/")
  string(APPEND failures "  a relative folder was not checked:\n${output}\n")
endif()
# A folder of src/ outside the layers.
file(WRITE "${WORK_DIR}/unknown/src/extras/thing.cpp" "\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK_DIR}/unknown/src -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0 OR NOT output MATCHES "in no layer")
  string(APPEND failures "  a folder outside the layers passed\n")
endif()

if(failures)
  message(FATAL_ERROR "the include-direction check is wrong:\n${failures}")
endif()
message(STATUS "the include-direction check caught every wrong include")
