# The web build: the game as WebAssembly drawn with WebGL 2, made by emscripten (scripts/web runs it).
#
# emscripten compiles against its own system headers, never the host's /usr/include; the two
# header-only libraries the game and the renderer use come from folders that hold only them.
set(DOUBLEROLL_WEB_HEADERS ${CMAKE_CURRENT_BINARY_DIR}/web-include)
set(DOUBLEROLL_NLOHMANN_DIR /usr/include/nlohmann CACHE PATH "nlohmann-json's header folder")
set(DOUBLEROLL_STB_TRUETYPE /usr/include/stb/stb_truetype.h CACHE FILEPATH "stb's TrueType header")
set(DOUBLEROLL_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "the folder holding DejaVu Sans")
foreach(needed ${DOUBLEROLL_NLOHMANN_DIR}/json.hpp ${DOUBLEROLL_STB_TRUETYPE}
               ${DOUBLEROLL_FONT_DIR}/DejaVuSans.ttf ${DOUBLEROLL_FONT_DIR}/DejaVuSans-Bold.ttf)
  if(NOT EXISTS ${needed})
    message(FATAL_ERROR "doubleroll: the web build needs ${needed} (Debian: nlohmann-json3-dev, libstb-dev, fonts-dejavu-core)")
  endif()
endforeach()
file(MAKE_DIRECTORY ${DOUBLEROLL_WEB_HEADERS})
foreach(pair "nlohmann=${DOUBLEROLL_NLOHMANN_DIR}" "stb_truetype.h=${DOUBLEROLL_STB_TRUETYPE}")
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 target)
  if(NOT IS_SYMLINK ${DOUBLEROLL_WEB_HEADERS}/${name})
    file(CREATE_LINK ${target} ${DOUBLEROLL_WEB_HEADERS}/${name} SYMBOLIC)
  endif()
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${DOUBLEROLL_WEB_HEADERS})

# emscripten's C++ library has coroutines only under std::experimental; a small header puts them
# where the engine's routines look for them.
include_directories(SYSTEM ${CMAKE_CURRENT_SOURCE_DIR}/src/app/web/compat)
# The game reports a broken configuration file by throwing; the page must catch it as the desktop
# does. WebAssembly's own exceptions: emscripten's JavaScript ones send every call that may throw
# through JavaScript, which made frames several times slower and the start a second longer.
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)
# What a phone downloads: code made for size (-Oz; emscripten also stops inlining there) and
# optimised across files at the link. The game's rules, configuration, levels and interface are
# most of the code and little of a frame; the engine and the renderer, which every frame walks,
# are made for speed (doubleroll_web_page), and so is the glyph bake a first visit waits on. A
# Debug page stays as it is, for debugging.
add_compile_options($<$<NOT:$<CONFIG:Debug>>:-Oz> $<$<NOT:$<CONFIG:Debug>>:-flto>)
add_link_options($<$<NOT:$<CONFIG:Debug>>:-Oz> $<$<NOT:$<CONFIG:Debug>>:-flto>)

function(doubleroll_web_page)
  # The renderer's GL headers are emscripten's own (GLES3) and its font is packed with the page, so
  # it adds nothing here; stb's TrueType is compiled into the page (StbTrueType.cpp).
  include(${CMAKE_CURRENT_SOURCE_DIR}/cmake/Renderer.cmake)
  include(${CMAKE_CURRENT_SOURCE_DIR}/cmake/Input.cmake)

  # -O2 after -Oz, and inlining again (-sINLINING_LIMIT=0), for the code every frame runs.
  set(speed $<$<NOT:$<CONFIG:Debug>>:-O2;-sINLINING_LIMIT=0>)
  target_compile_options(doubleroll_engine PRIVATE "${speed}")
  target_compile_options(doubleroll_renderer PRIVATE "${speed}")
  # The distance-field bake runs before a first visit's first frame: -O3, and kept out of the
  # link-time pass, which would make its small helpers calls again.
  set(bake_source ${DOUBLEROLL_RENDERER_SOURCES})
  list(FILTER bake_source INCLUDE REGEX "/GlyphDistanceField\\.cpp$")
  set_source_files_properties(${bake_source} PROPERTIES COMPILE_OPTIONS
    "$<$<NOT:$<CONFIG:Debug>>:-O3;-fno-lto;-sINLINING_LIMIT=0>")

  set(page ${CMAKE_CURRENT_BINARY_DIR}/page)
  file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/app/web/*.cpp)
  add_executable(doubleroll-web ${WEB_SOURCES})
  # The window's pointer rules (one finger, one event a frame) are the page's too.
  target_link_libraries(doubleroll-web PRIVATE doubleroll_game doubleroll_renderer doubleroll_input)
  doubleroll_warnings(doubleroll-web)
  # EM_ASM's JavaScript names its arguments $0, $1 …
  target_compile_options(doubleroll-web PRIVATE -Wno-dollar-in-identifier-extension)
  file(GLOB_RECURSE WEB_ASSETS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/assets/*)
  # The fonts cut down to the glyphs the renderer bakes (FontAtlas.cpp's wanted_codepoints: keep
  # the two lists alike), their kerning kept and their hinting (which a baked distance field never
  # reads) dropped: 2 x 700 KB become 2 x 30 KB, most of what the page downloads.
  find_program(DOUBLEROLL_PYFTSUBSET pyftsubset REQUIRED)
  set(glyphs "U+0020-007E,U+00A0-00FF,U+2013,U+2014,U+2018,U+2019,U+201C,U+201D,U+2022,U+2026,U+2190-2193,U+21BB,U+23F8,U+25B6,U+2605,U+2606,U+2713,U+2715,U+FFFD")
  set(fonts ${CMAKE_CURRENT_BINARY_DIR}/fonts)
  set(subset_fonts)
  foreach(font DejaVuSans DejaVuSans-Bold)
    add_custom_command(OUTPUT ${fonts}/${font}.ttf
      COMMAND ${CMAKE_COMMAND} -E make_directory ${fonts}
      COMMAND ${DOUBLEROLL_PYFTSUBSET} ${DOUBLEROLL_FONT_DIR}/${font}.ttf --unicodes=${glyphs}
              --layout-features=kern --legacy-kern --no-hinting --output-file=${fonts}/${font}.ttf
      DEPENDS ${DOUBLEROLL_FONT_DIR}/${font}.ttf
      COMMENT "doubleroll: the glyphs the game draws of ${font}"
      VERBATIM)
    list(APPEND subset_fonts ${fonts}/${font}.ttf)
  endforeach()
  add_custom_target(doubleroll-web-fonts DEPENDS ${subset_fonts})
  set(pre_js ${CMAKE_CURRENT_SOURCE_DIR}/src/app/web/page.js)
  set_target_properties(doubleroll-web PROPERTIES
    OUTPUT_NAME doubleroll
    SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${page}
    LINK_DEPENDS "${pre_js};${WEB_ASSETS};${subset_fonts}")
  add_dependencies(doubleroll-web doubleroll-web-fonts)
  # The shipped assets and the fonts go in one package the page fetches beside the .wasm, at the
  # paths the game and the renderer look for them.
  target_link_options(doubleroll-web PRIVATE
    -sENVIRONMENT=web
    -sMIN_WEBGL_VERSION=2
    -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_doubleroll_back_key,_doubleroll_page_hide
    -sEXPORTED_RUNTIME_METHODS=FS
    "SHELL:--pre-js ${pre_js}"
    "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
endfunction()
