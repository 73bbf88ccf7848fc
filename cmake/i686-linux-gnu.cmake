# Cross-compiling for 32-bit x86 without SSE2 (Debian i386) with Debian's g++-i686-linux-gnu
# and running the results under qemu-i386: see cmake/debian-cross.cmake.
set(PSOHONBA_CROSS_TRIPLET i686-linux-gnu)
set(PSOHONBA_CROSS_PROCESSOR i686)
set(PSOHONBA_CROSS_QEMU i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
