# Shared by scripts/sanitize and scripts/fuzz: clang with its sanitizer and fuzzer runtimes.
# Sourced, not run.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages
install_packages clang-14 libclang-rt-14-dev

# configure_clang BUILD_DIR [CMAKE OPTIONS...]: configures once; later calls reuse the build.
configure_clang() {
    CXX=clang++-14 configure_build "$@"
}
