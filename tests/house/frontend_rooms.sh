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

# report_each WHY: every line of the input is a fault, told with WHY after it.
report_each() {
    local line
    while IFS= read -r line; do
        report "$line: $1"
    done
}

# forbid FOLDER PATTERN WHY: every include under FOLDER of a header matching PATTERN is a fault.
forbid() {
    report_each "$3" < <(grep -rnE "^\s*#\s*include\s*[<\"]($2)" --include='*.h' --include='*.cpp' "$1")
}

forbid src/app/render_gl 'SDL' "the renderer includes SDL; the window lends it what it needs (load_gl_functions)"
forbid src/app/render_gl 'app/(desktop|web|input)/' "the renderer includes a frontend's header; both frontends link it"
forbid src/app/input 'SDL|GL|GLES[0-9]*/|emscripten' "the input rules include a platform header; each frontend reads its own events"
forbid src/app/input 'app/(desktop|web|render_gl)/' "the input rules include a frontend's or the renderer's header"
forbid src/app/web 'app/desktop/' "the page includes a header of the desktop window"
report_each "the page compiles a source of the desktop window" < <(grep -nE 'src/app/desktop' cmake/Web.cmake)

# Every call of the build files that sets the shared libraries' links or include folders, one a line.
calls() {
    cat CMakeLists.txt cmake/*.cmake | sed 's/#.*//' | tr '\n' ' ' |
        grep -oE "target_(link_libraries|include_directories)\((doubleroll_renderer|doubleroll_input)[^)]*\)"
}
report_each "links SDL into a library both frontends share" < <(calls | grep -E 'link_libraries.*SDL')
report_each "gives the renderer's GL headers to whoever links it; they are its own" < <(
    calls | grep -E 'include_directories\(doubleroll_renderer.*(PUBLIC|INTERFACE).*OPENGL')

if ((status == 0)); then
    echo "the renderer and the input rules include and link nothing of SDL or a frontend; the page nothing of the window"
fi
exit "$status"
