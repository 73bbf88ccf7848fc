# Cross-compiling for 64-bit ARM (Debian arm64) with Debian's g++-aarch64-linux-gnu
# and running the results under qemu-aarch64: see cmake/debian-cross.cmake.
set(PSOHONBA_CROSS_TRIPLET aarch64-linux-gnu)
set(PSOHONBA_CROSS_PROCESSOR aarch64)
set(PSOHONBA_CROSS_QEMU aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
