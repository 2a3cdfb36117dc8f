# shellcheck shell=bash
# The Debian packages doubleroll needs, in one place, and the check that installs the missing ones.
#
# Sourced by scripts/play, scripts/test and scripts/bench. Works on a bare Debian 12: no compiler, no cmake,
# no sudo, no apt lists. As root it installs what is missing; otherwise it prints the one
# command to run and stops, so nothing half-builds against a missing library.

# Building and playing: compiler and build tools (cmake without recommends brings no make),
# the libraries the game links, what the desktop window needs to draw text on any GPU, and what
# the configured tests and benchmarks link (Bullet is the sphere cast's reference there only).
DOUBLEROLL_PLAY_PACKAGES=(
    g++
    cmake
    ninja-build
    make
    pkg-config
    libgtest-dev
    libgmock-dev
    libbenchmark-dev
    libbullet-dev
    nlohmann-json3-dev
    libcli11-dev
    libsdl2-dev
    libstb-dev
    libglm-dev
    fonts-dejavu-core
    libfontconfig-dev
    libgl1-mesa-dri
)

# Testing adds the format and lint checks, a virtual display, input injection and screenshot checks
# for the desktop window, GNU time for the start-up benchmark's peak memory, and clang with its fuzzer
# runtime for the fuzz targets, and universal-ctags, with which a house test measures every function.
DOUBLEROLL_TEST_PACKAGES=(
    "${DOUBLEROLL_PLAY_PACKAGES[@]}"
    git
    clang-format
    clang-tidy
    xvfb
    xauth
    xdotool
    mesa-utils
    imagemagick
    time
    clang
    libclang-rt-14-dev
    universal-ctags
)

# Measuring (scripts/bench) adds python3 for the table and the results file, and valgrind for the
# sphere cast's instruction counts.
DOUBLEROLL_BENCH_PACKAGES=(
    "${DOUBLEROLL_TEST_PACKAGES[@]}"
    python3
    valgrind
)

# Prints, one a line, the packages of the arguments that are not installed.
doubleroll_missing_packages() {
    local package
    for package in "$@"; do
        if [[ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" != installed ]]; then
            printf '%s\n' "$package"
        fi
    done
}

# doubleroll_ensure_packages play|test|bench: returns once every package of that set is installed.
doubleroll_ensure_packages() {
    local wanted
    case "${1:-}" in
        play) wanted=("${DOUBLEROLL_PLAY_PACKAGES[@]}") ;;
        test) wanted=("${DOUBLEROLL_TEST_PACKAGES[@]}") ;;
        bench) wanted=("${DOUBLEROLL_BENCH_PACKAGES[@]}") ;;
        *)
            echo "doubleroll_ensure_packages: expected 'play', 'test' or 'bench', got '${1:-}'" >&2
            exit 2
            ;;
    esac

    if ! command -v dpkg-query >/dev/null 2>&1; then
        echo "doubleroll: this machine has no dpkg-query; the scripts expect Debian 12." >&2
        echo "doubleroll: install the equivalents of: ${wanted[*]}" >&2
        exit 1
    fi

    local missing
    mapfile -t missing < <(doubleroll_missing_packages "${wanted[@]}")
    if ((${#missing[@]} == 0)); then
        return 0
    fi

    if [[ "$(id -u)" -ne 0 ]]; then
        echo "doubleroll: these Debian packages are missing: ${missing[*]}" >&2
        echo "doubleroll: install them with (run 'sudo apt-get update' first on a fresh machine):" >&2
        echo "sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi

    echo "doubleroll: installing ${missing[*]}" >&2
    apt-get update >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" >&2

    # apt-get can succeed yet leave a package unconfigured; check again rather than fail later.
    mapfile -t missing < <(doubleroll_missing_packages "${wanted[@]}")
    if ((${#missing[@]} != 0)); then
        echo "doubleroll: still missing after apt-get install: ${missing[*]}" >&2
        exit 1
    fi
}
