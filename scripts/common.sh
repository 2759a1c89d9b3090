# Shared by the scripts: install what the build needs, then configure and build.
# Sourced, not run.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"

packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-multimedia-dev libsodium-dev libgl-dev
          fonts-dejavu-core fonts-freefont-ttf fonts-symbola fonts-liberation2)

# Installs the missing ones of the given packages (all of the above when none is named).
install_packages() {
    local wanted=("$@") missing=() p
    [ ${#wanted[@]} -eq 0 ] && wanted=("${packages[@]}")
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
    else
        echo "Missing packages. Install them with:" >&2
        echo "  sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
}

# configure_build BUILD_DIR [CMAKE OPTIONS...]: configures once, with Ninja and warnings as
# errors; a build folder made before either keeps its generator and gains the error flag.
configure_build() {
    local dir=$1
    shift
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        local launcher=()
        command -v ccache > /dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
        cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORV_WERROR=ON \
            "${launcher[@]}" "$@"
    elif ! grep -q '^QUORV_WERROR:BOOL=ON' "$dir/CMakeCache.txt"; then
        cmake -S "$root" -B "$dir" -DQUORV_WERROR=ON
    fi
}

# build_project [TARGET...]: configures once, then builds the given targets (all when none).
build_project() {
    configure_build "$build"
    local targets=()
    [ $# -gt 0 ] && targets=(--target "$@")
    cmake --build "$build" -j "$(nproc)" "${targets[@]}"
}
