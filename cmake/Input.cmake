# The pointer and key rules both frontends share: the window's and the page's mouse, touches and keys
# become the engine's one finger and keys, one event a frame. Each frontend reads its own events
# (SDL's, the browser's) and hands over plain positions and keys, so this links the engine alone.
add_library(doubleroll_input STATIC ${CMAKE_CURRENT_SOURCE_DIR}/src/app/input/DesktopInput.cpp)
# Its include root holds app/input alone: it sees the engine, nothing of the game, the window or GL.
set(DOUBLEROLL_INPUT_ROOT ${CMAKE_CURRENT_BINARY_DIR}/include/doubleroll_input)
file(MAKE_DIRECTORY ${DOUBLEROLL_INPUT_ROOT}/app)
if(NOT IS_SYMLINK ${DOUBLEROLL_INPUT_ROOT}/app/input)
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/src/app/input ${DOUBLEROLL_INPUT_ROOT}/app/input SYMBOLIC)
endif()
target_include_directories(doubleroll_input PUBLIC ${DOUBLEROLL_INPUT_ROOT})
target_link_libraries(doubleroll_input PUBLIC doubleroll_engine)
doubleroll_warnings(doubleroll_input)
doubleroll_lint(doubleroll_input)
