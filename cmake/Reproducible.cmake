# Bit-for-bit reproducible programs: the same sources give the same bytes
# whatever the folder they were built in and whenever they were built.
#   - No build path in the objects: the source and build folders are written
#     as "." in debugging information, __FILE__ and the like (the path would
#     also change the program's build ID, a hash of the linked file taken
#     before it is stripped).
#   - No link time in a Windows program: the PE header's time stamp, which
#     mingw-w64's linker otherwise sets to the time of the link, stays 0.
# The package's and the zip's own dates come from SOURCE_DATE_EPOCH
# (packaging/Packaging.cmake, hosts/win32/pack.py); tests/check_reproducible.sh
# builds every artefact twice from two clones and compares them.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  # The build folder last: GCC tries the last given map first, and the build
  # folder may lie inside the source folder.
  add_compile_options("-ffile-prefix-map=${CMAKE_SOURCE_DIR}=." "-ffile-prefix-map=${CMAKE_BINARY_DIR}=.")
endif()
if(WIN32)
  add_link_options(LINKER:--no-insert-timestamp)
endif()
