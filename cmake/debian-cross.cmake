# What the Linux cross builds share (included by cmake/aarch64-linux-gnu.cmake,
# cmake/i686-linux-gnu.cmake and cmake/s390x-linux-gnu.cmake, which name the
# processor): Debian's cross compiler of the target, and the target's
# programs run through qemu-user (tests, test discovery).
#
#   cmake -S . -B build-arches/arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
#         -DPSOHONBA_NATIVE_TOOLS=<a native build folder> [-DPSOHONBA_SYSROOT=<folder>]
#
# PSOHONBA_SYSROOT is a folder of the target's Debian packages unpacked with
# dpkg -x (scripts/arches.sh makes one): the desktop program's libraries
# (SDL2, X11) and the C and C++ runtimes the emulator loads. Without it the
# compiler's own runtimes (/usr/TRIPLET) serve, which is enough for
# -DPSOHONBA_DESKTOP=OFF (the layer, the game, the replay tool, the headless
# tests).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${PSOHONBA_CROSS_PROCESSOR})
set(CMAKE_C_COMPILER ${PSOHONBA_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${PSOHONBA_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${PSOHONBA_CROSS_TRIPLET})
# Passed on to CMake's own test builds, which read this file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PSOHONBA_SYSROOT)

set(CMAKE_FIND_ROOT_PATH /usr/${PSOHONBA_CROSS_TRIPLET})
set(_runtime /usr/${PSOHONBA_CROSS_TRIPLET})
if(PSOHONBA_SYSROOT)
  list(APPEND CMAKE_FIND_ROOT_PATH ${PSOHONBA_SYSROOT})
  set(_runtime ${PSOHONBA_SYSROOT})
  set(_libs ${PSOHONBA_SYSROOT}/usr/lib/${PSOHONBA_CROSS_TRIPLET})
  # The target's pkg-config files, with their paths inside the sysroot;
  # the sysroot's headers after the compiler's own.
  set(ENV{PKG_CONFIG_LIBDIR} ${_libs}/pkgconfig:${PSOHONBA_SYSROOT}/usr/share/pkgconfig)
  set(ENV{PKG_CONFIG_SYSROOT_DIR} ${PSOHONBA_SYSROOT})
  set(ENV{PKG_CONFIG_SYSTEM_INCLUDE_PATH} /nonexistent)
  set(_includes ${PSOHONBA_SYSROOT}/usr/include/${PSOHONBA_CROSS_TRIPLET} ${PSOHONBA_SYSROOT}/usr/include)
  set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES ${_includes})
  set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${_includes})
  # The libraries those libraries need, found by the linker where they are
  # (PulseAudio's own library sits in a folder of its own, which libpulse
  # names by its run path).
  foreach(_dir ${_libs} ${_libs}/pulseaudio ${PSOHONBA_SYSROOT}/lib/${PSOHONBA_CROSS_TRIPLET})
    string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,-rpath-link,${_dir}")
  endforeach()
else()
  # No target libraries: pkg-config finds none of the build machine's.
  set(ENV{PKG_CONFIG_LIBDIR} /nonexistent)
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The target's programs run under qemu-user, which loads their libraries
# from the runtime folder first.
find_program(PSOHONBA_QEMU qemu-${PSOHONBA_CROSS_QEMU} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PSOHONBA_QEMU} -L ${_runtime})
