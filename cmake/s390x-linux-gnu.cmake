# Cross-compiling for IBM Z, big-endian (Debian s390x) with Debian's g++-s390x-linux-gnu
# and running the results under qemu-s390x: see cmake/debian-cross.cmake.
set(PSOHONBA_CROSS_TRIPLET s390x-linux-gnu)
set(PSOHONBA_CROSS_PROCESSOR s390x)
set(PSOHONBA_CROSS_QEMU s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
