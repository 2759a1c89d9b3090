# Shared by scripts/sanitize and scripts/fuzz: clang with its sanitizer and fuzzer runtimes.
# Sourced, not run.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages
install_packages clang-14 libclang-rt-14-dev

# configure_clang BUILD_DIR [CMAKE OPTIONS...]: configures once; later calls reuse the build.
configure_clang() {
    local dir=$1
    shift
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        local launcher=()
        command -v ccache > /dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
        CXX=clang++-14 cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            "${launcher[@]}" "$@"
    fi
}
