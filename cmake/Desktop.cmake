# The desktop frontend: SDL2 window and input, OpenGL drawing, SDL audio; and its tests under Xvfb.
find_package(PkgConfig REQUIRED)
find_package(SDL2 CONFIG QUIET)
if(NOT TARGET SDL2::SDL2)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  add_library(SDL2::SDL2 ALIAS PkgConfig::SDL2)
endif()
# Debian's libstb-dev ships the headers and a compiled library with every implementation in it.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# Only the headers (GL/glcorearb.h): SDL loads the driver and hands out its entry points.
find_package(OpenGL REQUIRED)
# The fonts load on a thread of their own while the window opens.
find_package(Threads REQUIRED)

include(cmake/Renderer.cmake)
# fontconfig finds the renderer's font and stb's TrueType reads it. GL's headers stay private: a
# target that includes a renderer header naming GL types adds them itself, as the window does.
target_link_libraries(doubleroll_renderer PRIVATE PkgConfig::STB PkgConfig::FONTCONFIG)
target_include_directories(doubleroll_renderer SYSTEM PRIVATE ${OPENGL_INCLUDE_DIR})
include(cmake/Input.cmake)

# The window around the renderer: src/app/desktop, what only the desktop needs. SDL opens the
# window and its GL context (and lends the renderer the driver's entry points), reads the events
# it turns into doubleroll_input's calls, plays the sound and rumbles the controller.
file(GLOB DESKTOP_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/app/desktop/*.cpp)
add_library(doubleroll_desktop STATIC ${DESKTOP_SOURCES})
target_link_libraries(doubleroll_desktop
  PUBLIC doubleroll_game doubleroll_renderer
  PRIVATE doubleroll_input SDL2::SDL2 PkgConfig::STB Threads::Threads)
target_include_directories(doubleroll_desktop SYSTEM PRIVATE ${OPENGL_INCLUDE_DIR})
doubleroll_warnings(doubleroll_desktop)
doubleroll_lint(doubleroll_desktop)

target_link_libraries(doubleroll PRIVATE doubleroll_desktop)
target_compile_definitions(doubleroll PRIVATE DOUBLEROLL_HAS_DESKTOP=1)

if(DOUBLEROLL_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
  # Pieces of the frontend that need no window: text layout, mixing, input.
  file(GLOB DESKTOP_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/desktop/*Test.cpp)
  add_executable(desktop_tests ${DESKTOP_TEST_SOURCES})
  # stb itself too: the glyph bake is held to stb's own.
  target_link_libraries(desktop_tests PRIVATE doubleroll_desktop doubleroll_input PkgConfig::STB GTest::gtest
                                              GTest::gtest_main)
  target_include_directories(desktop_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  target_include_directories(desktop_tests SYSTEM PRIVATE ${OPENGL_INCLUDE_DIR})
  doubleroll_warnings(desktop_tests)
  doubleroll_discover_tests(desktop_tests unit)

  # A small scene of the frontend's own (cubes, balls, a label, particles, a panel and a button),
  # for looking at the renderer apart from the game.
  add_executable(doubleroll-desktop-sample ${CMAKE_CURRENT_SOURCE_DIR}/tests/desktop/sample/SampleScene.cpp)
  target_link_libraries(doubleroll-desktop-sample PRIVATE doubleroll_desktop doubleroll_command_line)
  doubleroll_warnings(doubleroll-desktop-sample)

  # Compares the frame's two resolves, drawn and blitted, in a window of its own.
  add_executable(doubleroll-desktop-resolve-check ${CMAKE_CURRENT_SOURCE_DIR}/tests/desktop/resolve/ResolveCheck.cpp)
  target_link_libraries(doubleroll-desktop-resolve-check PRIVATE doubleroll_desktop SDL2::SDL2)
  target_include_directories(doubleroll-desktop-resolve-check SYSTEM PRIVATE ${OPENGL_INCLUDE_DIR})
  doubleroll_warnings(doubleroll-desktop-resolve-check)

  # Draws a textured block, hides it until its texture is let go, and compares the picture after.
  add_executable(doubleroll-desktop-texture-check ${CMAKE_CURRENT_SOURCE_DIR}/tests/desktop/texture/TextureKeepCheck.cpp)
  target_link_libraries(doubleroll-desktop-texture-check PRIVATE doubleroll_desktop SDL2::SDL2)
  target_include_directories(doubleroll-desktop-texture-check SYSTEM PRIVATE ${OPENGL_INCLUDE_DIR})
  doubleroll_warnings(doubleroll-desktop-texture-check)

  # The game in a real window on a virtual X server with Mesa's software renderer.
  find_program(DOUBLEROLL_XVFB_RUN xvfb-run)
  file(GLOB DESKTOP_X_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/desktop/*.sh)
  foreach(script ${DESKTOP_X_TESTS})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME desktop.${name}
      COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/desktop/lib/run_in_xvfb.sh ${script}
              $<TARGET_FILE:doubleroll> $<TARGET_FILE:doubleroll-desktop-sample>
              $<TARGET_FILE:doubleroll-desktop-resolve-check>
              $<TARGET_FILE:doubleroll-desktop-texture-check>)
    set_tests_properties(desktop.${name} PROPERTIES
      SKIP_RETURN_CODE 77
      TIMEOUT 180
      ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;DOUBLEROLL_ASSETS=${CMAKE_CURRENT_SOURCE_DIR}/assets")
  endforeach()
endif()
