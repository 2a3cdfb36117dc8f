# The renderer every frontend draws with: it uploads and draws what src/looks builds, through the
# subset of OpenGL that desktop OpenGL 3.3 core and OpenGL ES 3.0 (WebGL 2) share. The desktop window
# and the web page build the same files; each links its own GL entry points and font finder.
set(DOUBLEROLL_RENDERER_SOURCES
  FontAtlas.cpp FontAtlasCache.cpp FontTextures.cpp FrameRenderer.cpp FrameTarget.cpp GlApi.cpp GlyphDistanceField.cpp GpuMesh.cpp
  SceneRenderer.cpp ShaderProgram.cpp UiRenderer.cpp)
list(TRANSFORM DOUBLEROLL_RENDERER_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/src/app/desktop/)

add_library(doubleroll_renderer STATIC ${DOUBLEROLL_RENDERER_SOURCES})
# Its include root holds app/desktop alone: the renderer sees the engine and the looks, nothing of the game.
set(DOUBLEROLL_RENDERER_ROOT ${CMAKE_CURRENT_BINARY_DIR}/include/doubleroll_renderer)
file(MAKE_DIRECTORY ${DOUBLEROLL_RENDERER_ROOT}/app)
if(NOT IS_SYMLINK ${DOUBLEROLL_RENDERER_ROOT}/app/desktop)
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/src/app/desktop ${DOUBLEROLL_RENDERER_ROOT}/app/desktop SYMBOLIC)
endif()
target_include_directories(doubleroll_renderer PUBLIC ${DOUBLEROLL_RENDERER_ROOT})
target_link_libraries(doubleroll_renderer PUBLIC doubleroll_looks doubleroll_engine)
doubleroll_warnings(doubleroll_renderer)
doubleroll_lint(doubleroll_renderer)
