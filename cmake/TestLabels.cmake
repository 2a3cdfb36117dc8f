# CTest labels, so a developer runs a part of the tests by what it is (`ctest --preset dev -L unit`):
#   unit    one piece on its own: the test programs of tests/<folder>, the layer checks, the level
#           tool on files, the program answering its command line
#   scene   the whole game in the headless backend: tests/scenes, the shipped levels' replays, runs of
#           the program
#   window  the game or the renderer in a real window on a virtual display (tests/desktop/*.sh)
#   web     the page in headless Chromium (tests/web)
#   slow    besides its kind, too long for the quick loop (`scripts/test --quick` leaves it out)

# The GoogleTest cases that are slow, as a --gtest_filter pattern: every program's discovery
# labels them `slow` beside the program's kind.
set(DOUBLEROLL_SLOW_GTESTS
  "BulletDifferential.RandomScenesOfTenToTenThousandColliders:Layout.EveryShippedLevelLeavesTheBoardUncoveredAndReadable:KillLoop.*")

# Registers the cases of the GoogleTest program `target` with the label `kind`, the slow ones with
# `slow` too.
function(doubleroll_discover_tests target kind)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_LIST ${target}_QUICK_TESTS
    TEST_FILTER "-${DOUBLEROLL_SLOW_GTESTS}" PROPERTIES TIMEOUT 120 LABELS ${kind})
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_LIST ${target}_SLOW_TESTS
    TEST_FILTER "${DOUBLEROLL_SLOW_GTESTS}" PROPERTIES TIMEOUT 120)
  # Two labels do not survive discovery's own properties (the list comes apart on the way), so
  # they are set by a file CTest reads after the discovered list, which names the slow cases.
  set(labels_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_slow_labels.cmake)
  file(WRITE ${labels_file}
    "foreach(test IN LISTS ${target}_SLOW_TESTS)\n"
    "  set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${kind};slow\")\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_file})
endfunction()

# Labels every test added with add_test in the calling directory that has none yet, by its name.
function(doubleroll_label_tests)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test ${tests})
    get_test_property(${test} LABELS labels)
    if(labels)
      continue()
    endif()
    if(test MATCHES "^desktop\\.")
      set(labels window)
    elseif(test MATCHES "^web\\.")
      set(labels web)
    elseif(test STREQUAL "doubleroll.soak")
      set(labels "scene;slow")
    elseif(test MATCHES "^levels\\.replay\\." OR test STREQUAL "doubleroll.stop_from_outside")
      set(labels scene)
    else()
      set(labels unit)
    endif()
    set_tests_properties(${test} PROPERTIES LABELS "${labels}")
  endforeach()
endfunction()
