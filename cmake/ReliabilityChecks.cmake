# What a hostile or careless input meets, run as the program itself is (so in the asan preset under
# the sanitizers too): the save written at a script's end, the exit status of a run that could not
# save, a second game on a data folder, input scripts that are devices, FIFOs, too large or binary,
# level files the game cannot play, and the level tool's commands on boards and options past their
# bounds. docs/RELIABILITY.md lists them.
if(NOT DOUBLEROLL_TESTS OR NOT TARGET doubleroll)
  return()
endif()

set(DOUBLEROLL_FIXTURES ${CMAKE_CURRENT_SOURCE_DIR}/tests/fixtures)

foreach(case end_of_script no_save_written folder_in_use)
  add_test(NAME doubleroll.saving.${case}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/app/unsaved_runs.sh $<TARGET_FILE:doubleroll>
            ${DOUBLEROLL_FIXTURES} ${case})
  set_tests_properties(doubleroll.saving.${case} PROPERTIES TIMEOUT 120)
endforeach()

# A command line expected to stop before play: its output matches `expected`, then "exit N".
function(doubleroll_refuses name script expected)
  add_test(NAME doubleroll.refuses.${name}
    COMMAND sh -c "d=$(mktemp -d) && cd \"$d\" && ${script} 2>&1; echo \"exit $?\"; cd / && rm -rf \"$d\""
            $<TARGET_FILE:doubleroll>)
  set_tests_properties(doubleroll.refuses.${name} PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "${expected}")
endfunction()

doubleroll_refuses(script_device "timeout 60 \"$0\" --headless --data-dir data --script /dev/zero"
  "doubleroll: /dev/zero: is not a regular file \\(give standard input as -\\)\nexit 2")
doubleroll_refuses(script_fifo "mkfifo s && timeout 60 \"$0\" --headless --data-dir data --script s"
  "doubleroll: s: is not a regular file[^\n]*\nexit 2")
doubleroll_refuses(script_too_large
  "yes '# a comment line' | head -c 1100000 >s && timeout 60 \"$0\" --headless --data-dir data --script s"
  "doubleroll: s: the script is larger than 1 MiB\nexit 2")
doubleroll_refuses(script_long_line
  "{ printf 'tap\\n'; head -c 5000 /dev/zero | tr '\\\\0' x; printf '\\n'; } >s && timeout 60 \"$0\" --headless --data-dir data --script s"
  "doubleroll: s:2: a line longer than 4096 bytes\nexit 2")
doubleroll_refuses(script_binary_bytes
  "printf 'tap\\n\\377\\376 left\\n' >s && timeout 60 \"$0\" --headless --data-dir data --script s"
  "doubleroll: s:2: unknown action '\\\\xff\\\\xfe'\nexit 2")
# Standard input is played as it comes: a bad line far into it stops the run there, told with its
# line, and a quit ends the run even though the writer never closes the pipe.
doubleroll_refuses(script_stdin_bad_line
  "{ yes tap | head -n 3000; printf 'bogus\\n'; } | timeout 300 \"$0\" --headless --data-dir data --script -"
  "doubleroll: standard input:3001: unknown action 'bogus'\nexit 2")
doubleroll_refuses(script_stdin_streamed
  "mkfifo in && exec 3<>in && printf 'frames 2\\nquit\\n' >&3 && timeout 60 \"$0\" --headless --data-dir data --script - <in; rc=$?; exec 3>&-; (exit $rc)"
  "^exit 0\n$")
doubleroll_refuses(levels_switch_loop
  "timeout 60 \"$0\" --headless --data-dir data --levels ${DOUBLEROLL_FIXTURES}/levels/unsound/loop_and_camera.level"
  "loop_and_camera.level:8:4: direction switches send the ball round a loop forever[^\n]*\nexit 1")
doubleroll_refuses(export_sounds_empty "\"$0\" --export-sounds ''"
  "doubleroll: --export-sounds wants a folder, got an empty path\nexit 2")

if(TARGET doubleroll-levels)
  # The level tool's commands on what lies past their bounds: a board of more balls than a 64-bit
  # mask holds is drawn, and a negative state limit is refused.
  add_test(NAME levels.tool.render_many_balls
    COMMAND doubleroll-levels render --colour never ${DOUBLEROLL_FIXTURES}/levels/unsound/many_balls.level)
  # Every cell inside holds a ball: none may be drawn as bare floor ("  .   ").
  set_tests_properties(levels.tool.render_many_balls PROPERTIES PASS_REGULAR_EXPRESSION "target 4\n"
    FAIL_REGULAR_EXPRESSION "  [.]   ")
  add_test(NAME levels.tool.render_solution
    COMMAND doubleroll-levels render --solution --colour always ${DOUBLEROLL_FIXTURES}/levels/dead_ends.level)
  set_tests_properties(levels.tool.render_solution PROPERTIES PASS_REGULAR_EXPRESSION "2\\. swipe right: won")
  foreach(command check solve stars replay rate generate)
    # generate makes a board instead of reading one: its seed, not a file.
    set(what "\"$1\"")
    if(command STREQUAL "generate")
      set(what "--seed 1")
    endif()
    add_test(NAME levels.tool.${command}_negative_limit
      COMMAND sh -c "\"$0\" ${command} --limit -1 ${what} 2>&1; echo \"exit $?\""
              $<TARGET_FILE:doubleroll-levels> ${DOUBLEROLL_FIXTURES}/levels/dead_ends.level)
    set_tests_properties(levels.tool.${command}_negative_limit PROPERTIES
      PASS_REGULAR_EXPRESSION "--limit: must be a whole number of board states, 1 or more[^\n]*\n(.*\n)?exit 2")
  endforeach()
endif()
