# The level pack's gate: every shipped level checks clean, carries the Stars its shortest win gives and
# is won by the real game when its solution is swiped, and the level tool answers broken files with the
# messages it promises.
if(NOT TARGET doubleroll-levels OR NOT DOUBLEROLL_TESTS)
  return()
endif()

file(GLOB DOUBLEROLL_SHIPPED_LEVELS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/assets/levels/*.level)
set(DOUBLEROLL_LEVELS_CONFIGURATION ${CMAKE_CURRENT_SOURCE_DIR}/assets/_Configuration/LevelsConfiguration.json)
set(DOUBLEROLL_LEVEL_FIXTURES ${CMAKE_CURRENT_SOURCE_DIR}/tests/fixtures/levels)
set(DOUBLEROLL_LEVEL_TOOL $<TARGET_FILE:doubleroll-levels>)

if(DOUBLEROLL_SHIPPED_LEVELS)
  add_test(NAME levels.check COMMAND doubleroll-levels check --quiet ${DOUBLEROLL_SHIPPED_LEVELS})
  add_test(NAME levels.stars COMMAND doubleroll-levels stars --check ${DOUBLEROLL_SHIPPED_LEVELS})
  # Replays in groups of eight levels, so that a parallel ctest spreads the game's worlds over its jobs
  # (named by their first and last file: levels.replay.001-008); the shipped assets, never a stray
  # folder next to the program.
  list(LENGTH DOUBLEROLL_SHIPPED_LEVELS shipped_count)
  math(EXPR shipped_last "${shipped_count} - 1")
  foreach(group_start RANGE 0 ${shipped_last} 8)
    list(SUBLIST DOUBLEROLL_SHIPPED_LEVELS ${group_start} 8 group_files)
    list(GET group_files 0 group_first)
    list(GET group_files -1 group_last)
    cmake_path(GET group_first STEM group_first)
    cmake_path(GET group_last STEM group_last)
    add_test(NAME levels.replay.${group_first}-${group_last}
      COMMAND doubleroll-levels replay --assets ${CMAKE_CURRENT_SOURCE_DIR}/assets ${group_files})
  endforeach()
endif()
if(EXISTS ${DOUBLEROLL_LEVELS_CONFIGURATION})
  # From level 13, the first after the lessons, every level passes the difficulty gates; the lessons
  # before it use what their titles name.
  add_test(NAME levels.configuration
    COMMAND doubleroll-levels check --quiet --gates 13 ${DOUBLEROLL_LEVELS_CONFIGURATION})
endif()

# A broken file fails with its message (exit status 1, not 0 and not a crash).
function(doubleroll_level_tool_fails name expected)
  add_test(NAME levels.tool.${name}
    COMMAND sh -c "\"$0\" \"$@\"; test $? -eq 1" ${DOUBLEROLL_LEVEL_TOOL} ${ARGN})
  set_tests_properties(levels.tool.${name} PROPERTIES PASS_REGULAR_EXPRESSION "${expected}")
endfunction()

doubleroll_level_tool_fails(check_unknown_cell "unknown_cell.level:6:4: unknown cell character 'x'"
  check ${DOUBLEROLL_LEVEL_FIXTURES}/broken/unknown_cell.level)
doubleroll_level_tool_fails(check_loop "loop_and_camera.level:8:4: direction switches send the ball round a loop"
  check ${DOUBLEROLL_LEVEL_FIXTURES}/unsound/loop_and_camera.level)
doubleroll_level_tool_fails(check_board_beyond_the_camera
  "too_wide_for_camera.level:6:1: CameraSize 7: at 1080x1920 the board reaches beyond the space the interface leaves it"
  check ${DOUBLEROLL_LEVEL_FIXTURES}/unsound/too_wide_for_camera.level)
doubleroll_level_tool_fails(check_missing_file "no-such.level: cannot open the file"
  check ${DOUBLEROLL_LEVEL_FIXTURES}/no-such.level)
doubleroll_level_tool_fails(solve_unsolvable "unsolvable \\(2 board states searched\\)"
  solve ${DOUBLEROLL_LEVEL_FIXTURES}/unsound/loop_and_camera.level)
doubleroll_level_tool_fails(replay_unknown_cell "unknown_cell.level:6:4: unknown cell character 'x'"
  replay ${DOUBLEROLL_LEVEL_FIXTURES}/broken/unknown_cell.level)
doubleroll_level_tool_fails(replay_unsolvable "loop_and_camera.level: nothing to replay: unsolvable \\(2 board states searched\\)"
  replay ${DOUBLEROLL_LEVEL_FIXTURES}/unsound/loop_and_camera.level)
doubleroll_level_tool_fails(stars_check_wrong "wrong_stars.level:4:1: Stars should read '2 4 7'"
  stars --check ${DOUBLEROLL_LEVEL_FIXTURES}/unsound/wrong_stars.level)

add_test(NAME levels.tool.solve
  COMMAND doubleroll-levels solve --script ${DOUBLEROLL_LEVEL_FIXTURES}/dead_ends.level)
set_tests_properties(levels.tool.solve PROPERTIES PASS_REGULAR_EXPRESSION "^swipe left\nswipe right\n$")

add_test(NAME levels.tool.replay
  COMMAND doubleroll-levels replay --assets ${CMAKE_CURRENT_SOURCE_DIR}/assets ${DOUBLEROLL_LEVEL_FIXTURES}/dead_ends.level)
set_tests_properties(levels.tool.replay PROPERTIES PASS_REGULAR_EXPRESSION "dead_ends.level: won in 2 swipes as solved\n$")

# `stars` rewrites a copy in place; `stars --check` then agrees with it.
set(DOUBLEROLL_STARS_COPY ${CMAKE_CURRENT_BINARY_DIR}/level-tool-tests/wrong_stars.level)
add_test(NAME levels.tool.stars_rewrite
  COMMAND sh -c "mkdir -p \"$(dirname \"$2\")\" && cp \"$1\" \"$2\" && \"$0\" stars \"$2\" && \"$0\" stars --check \"$2\""
          ${DOUBLEROLL_LEVEL_TOOL} ${DOUBLEROLL_LEVEL_FIXTURES}/unsound/wrong_stars.level ${DOUBLEROLL_STARS_COPY})

# A generated board passes the gates (generate's exit status) and checks clean, Stars included.
set(DOUBLEROLL_GENERATED_LEVEL ${CMAKE_CURRENT_BINARY_DIR}/level-tool-tests/generated.level)
add_test(NAME levels.tool.generate
  COMMAND sh -c "mkdir -p \"$(dirname \"$1\")\" && \"$0\" generate --seed 7 --tries 2000 --out \"$1\" && \"$0\" check \"$1\" && \"$0\" stars --check \"$1\""
          ${DOUBLEROLL_LEVEL_TOOL} ${DOUBLEROLL_GENERATED_LEVEL})

# A seed keeps making the board it always made: a level's first line names the options it came from.
add_test(NAME levels.tool.generate_same_board_for_a_seed
  COMMAND doubleroll-levels generate --seed 7 --tries 2000)
set_tests_properties(levels.tool.generate_same_board_for_a_seed PROPERTIES PASS_REGULAR_EXPRESSION
  ":: made by doubleroll-levels generate --seed 7 --camera 7 --height 0 --target 64 --chain 3 --decoys 2 --walls 6 --min-moves 6 --max-moves 14 --tries 2000\nFormat: 1\nCameraSize: 7\nStars: 14 16 19\n\n#######\n#-###-#\n#-d---#\n##--#-#\n##--#-#\n#-#-###\n#-----#\n#-#-C-#\n#e-#-a#\n#a--c-#\n#######\n")

# A generated level is made again by the command in its first line: the pack can be rebuilt and a
# board's seed means something. Level 17 carries every thing a board can hold.
foreach(made_again 017)
  add_test(NAME levels.tool.generate_remakes_${made_again}
    COMMAND sh -c "mkdir -p \"$(dirname \"$2\")\" && \"$0\" $(sed -n '1s/^:: made by doubleroll-levels //p' \"$1\") 2>/dev/null | grep '^#' >\"$2\" && grep '^#' \"$1\" | cmp - \"$2\""
            ${DOUBLEROLL_LEVEL_TOOL} ${CMAKE_CURRENT_SOURCE_DIR}/assets/levels/${made_again}.level
            ${CMAKE_CURRENT_BINARY_DIR}/level-tool-tests/remade_${made_again}.txt)
endforeach()
