# shellcheck shell=bash
# What the web build and its browser tests need, and the check that installs it.
#
# Sourced by scripts/web and scripts/test, after deps.sh. The build needs Debian's emscripten (it
# works offline with its frozen library cache) and the header-only libraries the game uses; the
# tests add Chromium and, from npm, playwright-core in a folder of the build (never global).

DOUBLEROLL_WEB_PACKAGES=(
    emscripten
    cmake
    ninja-build
    python3
    nlohmann-json3-dev
    libstb-dev
    fonts-dejavu-core
    fonttools
)
DOUBLEROLL_WEB_TEST_PACKAGES=(
    "${DOUBLEROLL_WEB_PACKAGES[@]}"
    chromium
)

# Debian keeps the Node.js modules emscripten's tools load (acorn) here, outside Node's own path.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

# doubleroll_web_ensure build|test: answers 0 once everything is there; otherwise prints, on
# stdout, the one reason it is not (not root, apt-get failed) and answers 1, installing nothing more.
doubleroll_web_ensure() {
    local wanted
    if [[ "${1:-}" == test ]]; then
        wanted=("${DOUBLEROLL_WEB_TEST_PACKAGES[@]}")
    else
        wanted=("${DOUBLEROLL_WEB_PACKAGES[@]}")
    fi
    # npm comes with some Node.js builds and is a Debian package of its own with others; ask for
    # the package only when no npm is there, so a Node.js that brings its own is left alone.
    if [[ "${1:-}" == test ]] && ! command -v npm >/dev/null 2>&1; then
        wanted+=(npm)
    fi
    local missing
    mapfile -t missing < <(doubleroll_missing_packages "${wanted[@]}")
    if ((${#missing[@]} != 0)); then
        if [[ "$(id -u)" -ne 0 ]]; then
            echo "the Debian packages ${missing[*]} are missing and only root can install them"
            return 1
        fi
        echo "doubleroll: installing ${missing[*]}" >&2
        if ! { apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
            "${missing[@]}"; } >&2; then
            echo "apt-get could not install ${missing[*]}"
            return 1
        fi
        mapfile -t missing < <(doubleroll_missing_packages "${wanted[@]}")
        if ((${#missing[@]} != 0)); then
            echo "still missing after apt-get install: ${missing[*]}"
            return 1
        fi
    fi
    return 0
}

# doubleroll_web_npm FOLDER: installs the browser tests' npm packages (tests/web/package.json) into
# FOLDER/node_modules, once; answers 1 with the reason on stdout when npm cannot.
doubleroll_web_npm() {
    local folder="$1" root
    root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
    mkdir -p "$folder"
    if [[ -d "$folder/node_modules/playwright-core" ]] && cmp -s "$root/tests/web/package.json" "$folder/package.json"; then
        return 0
    fi
    cp "$root/tests/web/package.json" "$folder/package.json"
    if ! npm install --prefix "$folder" --no-audit --no-fund --loglevel=error >&2; then
        echo "npm could not install playwright-core"
        return 1
    fi
    return 0
}
