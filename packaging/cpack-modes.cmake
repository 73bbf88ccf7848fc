# Run by cpack around the making of the Debian package (packaging/Packaging.cmake),
# so that the umask of the shell that runs cpack leaves no trace in it:
#   before (CPACK_PRE_BUILD_SCRIPTS): the staged folders, which cpack and the
#     install make with the umask, become 755;
#   after (CPACK_POST_BUILD_SCRIPTS): the ar members of the package file
#     (debian-binary, control.tar.gz, data.tar.gz), which cpack writes with
#     the umask's modes, become 644 in their ar headers, as dpkg-deb writes
#     them. An ar header is 60 bytes of text: name 16, date 12, owner 6,
#     group 6, mode 8, size 10, "`\n"; a member's data follows, padded to an
#     even length.
if(CPACK_PACKAGE_FILES)
  foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    if(NOT deb MATCHES "\\.deb$")
      continue()
    endif()
    file(SIZE "${deb}" total)
    set(offset 8)
    while(offset LESS total)
      math(EXPR size_at "${offset} + 48")
      file(READ "${deb}" size OFFSET ${size_at} LIMIT 10)
      string(STRIP "${size}" size)
      math(EXPR mode_at "${offset} + 40")
      execute_process(COMMAND dd "of=${deb}" bs=1 seek=${mode_at} conv=notrunc status=none
                      INPUT_FILE "${CMAKE_CURRENT_LIST_DIR}/ar-mode-644.txt" COMMAND_ERROR_IS_FATAL ANY)
      math(EXPR offset "${offset} + 60 + ${size} + ${size} % 2")
    endwhile()
  endforeach()
else()
  foreach(top IN ITEMS "${CPACK_TEMPORARY_DIRECTORY}" "${CPACK_TOPLEVEL_DIRECTORY}")
    if(top AND IS_DIRECTORY "${top}")
      file(GLOB_RECURSE entries LIST_DIRECTORIES true "${top}/*")
      foreach(entry IN LISTS entries)
        if(IS_DIRECTORY "${entry}")
          file(CHMOD "${entry}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                     WORLD_READ WORLD_EXECUTE)
        endif()
      endforeach()
    endif()
  endforeach()
endif()
