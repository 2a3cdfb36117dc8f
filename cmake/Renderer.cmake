# The renderer every frontend draws with: it uploads and draws what src/looks builds, through the
# subset of OpenGL that desktop OpenGL 3.3 core and OpenGL ES 3.0 (WebGL 2) share. The desktop window
# and the web page build the same files; each adds, privately, its own GL headers and font finder.
# The window hands it the driver's entry points (load_gl_functions), so it links nothing of SDL.
set(DOUBLEROLL_RENDERER_SOURCES
  FontAtlas.cpp FontAtlasCache.cpp FontTextures.cpp FrameRenderer.cpp FrameTarget.cpp GlApi.cpp GlyphDistanceField.cpp GpuMesh.cpp
  SceneRenderer.cpp ShaderProgram.cpp UiRenderer.cpp)
list(TRANSFORM DOUBLEROLL_RENDERER_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/src/app/render_gl/)

add_library(doubleroll_renderer STATIC ${DOUBLEROLL_RENDERER_SOURCES})
# Its include root holds app/render_gl alone: the renderer sees the engine and the looks, nothing of the game.
doubleroll_include_root(doubleroll_renderer app/render_gl)
target_link_libraries(doubleroll_renderer PUBLIC doubleroll_looks doubleroll_engine)
doubleroll_warnings(doubleroll_renderer)
doubleroll_lint(doubleroll_renderer)
