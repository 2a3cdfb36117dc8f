#!/usr/bin/env bash
# frontend_rooms.sh ROOT: the frontends' shared rooms hold only what both need.
# The renderer (src/app/render_gl) includes no SDL header and nothing of a frontend, and its build
# links no SDL and gives GL's headers to no one; the input rules (src/app/input) include no SDL, GL
# or emscripten header and nothing of a frontend, and link no SDL; the page (src/app/web and
# cmake/Web.cmake) compiles and includes nothing from src/app/desktop. Fails naming file and line.
set -uo pipefail

root="${1:?usage: frontend_rooms.sh ROOT}"
cd "$root" || exit 2

status=0
report() {
    echo "$1" >&2
    status=1
}

# Lines of the sources under `folder` that include a header matching `pattern`.
includes() {
    grep -rnE "^\s*#\s*include\s*[<\"]($2)" --include='*.h' --include='*.cpp' "$1"
}

while IFS= read -r hit; do
    report "$hit: the renderer includes SDL; the window lends it what it needs (load_gl_functions)"
done < <(includes src/app/render_gl 'SDL')
while IFS= read -r hit; do
    report "$hit: the renderer includes a frontend's header; both frontends link it"
done < <(includes src/app/render_gl 'app/(desktop|web|input)/')

while IFS= read -r hit; do
    report "$hit: the input rules include a platform header; each frontend reads its own events"
done < <(includes src/app/input 'SDL|GL|GLES[0-9]*/|emscripten')
while IFS= read -r hit; do
    report "$hit: the input rules include a frontend's or the renderer's header"
done < <(includes src/app/input 'app/(desktop|web|render_gl)/')

while IFS= read -r hit; do
    report "$hit: the page includes a header of the desktop window"
done < <(includes src/app/web 'app/desktop/')
while IFS= read -r hit; do
    report "$hit: the page compiles a source of the desktop window"
done < <(grep -nE 'src/app/desktop' cmake/Web.cmake)

# Every call of the build files that sets a library's links or include folders, one a line.
calls() {
    cat CMakeLists.txt cmake/*.cmake | sed 's/#.*//' | tr '\n' ' ' |
        grep -oE "target_(link_libraries|include_directories)\((doubleroll_renderer|doubleroll_input)[^)]*\)"
}
while IFS= read -r call; do
    report "the build links SDL into a library both frontends share: $call"
done < <(calls | grep -E 'link_libraries.*SDL')
while IFS= read -r call; do
    report "the renderer gives GL's headers to whoever links it; they are its own: $call"
done < <(calls | grep -E 'include_directories\(doubleroll_renderer.*(PUBLIC|INTERFACE).*OPENGL')

if ((status == 0)); then
    echo "the renderer and the input rules include and link nothing of SDL or a frontend; the page nothing of the window"
fi
exit "$status"
