# The pointer and key rules both frontends share: the window's and the page's mouse, touches and keys
# become the engine's one finger and keys, one event a frame. Each frontend reads its own events
# (SDL's, the browser's) and hands over plain positions and keys, so this links the engine alone.
add_library(doubleroll_input STATIC ${CMAKE_CURRENT_SOURCE_DIR}/src/app/input/PointerInput.cpp)
# Its include root holds app/input alone: it sees the engine, nothing of the game, the window or GL.
doubleroll_include_root(doubleroll_input app/input)
target_link_libraries(doubleroll_input PUBLIC doubleroll_engine)
doubleroll_warnings(doubleroll_input)
doubleroll_lint(doubleroll_input)
