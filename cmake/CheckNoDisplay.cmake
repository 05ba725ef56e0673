# Runs the game without a display and without --headless: it must stop at
# once with status 1 and say how to run it.
# Run as: cmake -DGAME=<executable> -DDATA=<folder> -P CheckNoDisplay.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
          ${GAME} --data-dir ${DATA} --seconds 1
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "expected exit status 1, got ${status}\n${out}${err}")
endif()
if(NOT err MATCHES "no display found; set DISPLAY or run with --headless")
  message(FATAL_ERROR "expected the no-display message, got:\n${out}${err}")
endif()
message(STATUS "no display: ok")
