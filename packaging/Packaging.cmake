# Desktop integration and the Debian package. Included at the end of the
# top-level CMakeLists.txt, after the game's own install() rule.
#
#   cmake --install BUILD      the program, desktop entry, icons, AppStream
#                              metadata, manual page and documents
#   cpack --config BUILD/CPackConfig.cmake   (or: cmake --build BUILD --target package)
#                              psohonba_1.1_<arch>.deb in the current folder
include(GNUInstallDirs)

set(PSOHONBA_MAINTAINER "Psohonba maintainers <psohonba@users.noreply.github.com>"
    CACHE STRING "Maintainer named in the Debian package and its changelog")

set(PACKAGING_SRC ${CMAKE_CURRENT_LIST_DIR})
set(PACKAGING_GEN ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${PACKAGING_GEN}/doc ${PACKAGING_GEN}/man)
find_program(GZIP_EXECUTABLE gzip REQUIRED)

# --- The icon: the game's own picture, converted to PNG at build time -------
# White around the head becomes transparent; the larger sizes enlarge each
# pixel into a square block, as pixel art is best enlarged.
add_executable(psohonba-bmp2png ${PACKAGING_SRC}/bmp2png.cpp)
set(PSOHONBA_ICON_FILES)
foreach(scale IN ITEMS 1 2 4)
  math(EXPR size "32 * ${scale}")
  set(png ${PACKAGING_GEN}/icons/${size}x${size}/psohonba.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PACKAGING_GEN}/icons/${size}x${size}
    COMMAND psohonba-bmp2png --transparent-white --scale ${scale} ${PICTURE_DIR}/icon.bmp ${png}
    DEPENDS psohonba-bmp2png ${PICTURE_DIR}/icon.bmp
    COMMENT "Making the ${size}x${size} icon"
    VERBATIM)
  list(APPEND PSOHONBA_ICON_FILES ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# --- Manual page and documents, compressed without names or times -----------
# gzip -9n as Debian wants them: copied first, then compressed in place.
configure_file(${PACKAGING_SRC}/changelog.in ${PACKAGING_GEN}/changelog @ONLY)
add_custom_command(
  OUTPUT ${PACKAGING_GEN}/man/psohonba.6.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${PACKAGING_SRC}/psohonba.6 ${PACKAGING_GEN}/man/psohonba.6
  COMMAND ${GZIP_EXECUTABLE} -9nf ${PACKAGING_GEN}/man/psohonba.6
  DEPENDS ${PACKAGING_SRC}/psohonba.6
  COMMENT "Compressing the manual page"
  VERBATIM)
add_custom_command(
  OUTPUT ${PACKAGING_GEN}/doc/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${PACKAGING_GEN}/changelog ${PACKAGING_GEN}/doc/changelog
  COMMAND ${GZIP_EXECUTABLE} -9nf ${PACKAGING_GEN}/doc/changelog
  DEPENDS ${PACKAGING_GEN}/changelog
  COMMENT "Compressing the changelog"
  VERBATIM)
add_custom_target(psohonba-desktop-files ALL
  DEPENDS ${PSOHONBA_ICON_FILES} ${PACKAGING_GEN}/man/psohonba.6.gz ${PACKAGING_GEN}/doc/changelog.gz)

install(FILES ${PACKAGING_SRC}/psohonba.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PACKAGING_SRC}/io.github.psohonba.Psohonba.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PACKAGING_GEN}/man/psohonba.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PACKAGING_SRC}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME psohonba)
# A version without a Debian revision makes a native package, whose
# changelog Debian names changelog.gz.
install(FILES ${PACKAGING_SRC}/copyright ${PACKAGING_GEN}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/psohonba)

# A stripped program (cmake --install --strip, and the package) also loses
# the compiler's notes, as Debian's own packages do.
if(TARGET psohonba AND CMAKE_STRIP)
  install(CODE "
    set(program \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/$<TARGET_FILE_NAME:psohonba>\")
    if(CMAKE_INSTALL_DO_STRIP AND EXISTS \"\${program}\")
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                              \"\${program}\" COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endif()

# --- CPack: the Debian package ----------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME psohonba)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Psohonba maintainers")
set(CPACK_PACKAGE_CONTACT ${PSOHONBA_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "catch the dogs running through the park, a mouse game in Czech")
set(CPACK_PACKAGE_DESCRIPTION
    "A small single-player mouse game, all of its text in Czech. You are the new
employee of a school canteen who must gather ingredients: dogs run along four
lanes across a park, and you catch one by clicking it while it is inside the
stretch of its lane where catching is allowed, before the barrier of crossed
poles. Eight catches win the hunt; eleven lost chances lose it.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
