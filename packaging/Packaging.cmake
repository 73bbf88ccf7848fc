# Desktop integration and the Debian package. Included at the end of the
# top-level CMakeLists.txt, after the game's own install() rule.
#
#   cmake --install BUILD      the program in PREFIX/bin (component "bin"),
#                              desktop entry, icons, AppStream metadata,
#                              manual page and documents
#   cpack --config BUILD/CPackConfig.cmake   (or: cmake --build BUILD --target package)
#                              psohonba_1.1_<arch>.deb in the current folder,
#                              with the program in /usr/games (component
#                              "games"), where Debian puts games' programs
include(GNUInstallDirs)

set(PSOHONBA_MAINTAINER "Psohonba maintainers <psohonba@users.noreply.github.com>"
    CACHE STRING "Maintainer named in the Debian package and its changelog")

set(PACKAGING_SRC ${CMAKE_CURRENT_LIST_DIR})
# The folders an install makes are 755 whatever the umask of the shell that
# installs (the package's folders among them).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)
set(PACKAGING_GEN ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${PACKAGING_GEN}/doc ${PACKAGING_GEN}/man)
find_program(GZIP_EXECUTABLE gzip REQUIRED)

# --- The icon: the game's own picture, converted to PNG at build time -------
# Its key colour clear as in every title bar; the larger sizes enlarge each
# pixel into a square block, as pixel art is best enlarged (psohonba-bmp2png,
# tools/generators).
# A cross build runs the native build's (BMP2PNG, chosen with the other
# build-time programs).
if(CMAKE_CROSSCOMPILING AND NOT EXISTS ${BMP2PNG})
  message(FATAL_ERROR "PSOHONBA_NATIVE_TOOLS must hold psohonba-bmp2png for the package's icons")
endif()
set(PSOHONBA_ICON_FILES)
foreach(scale IN ITEMS 1 2 4)
  math(EXPR size "32 * ${scale}")
  set(png ${PACKAGING_GEN}/icons/${size}x${size}/psohonba.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PACKAGING_GEN}/icons/${size}x${size}
    COMMAND ${BMP2PNG} --scale ${scale} ${PICTURE_DIR}/icon.bmp ${png}
    DEPENDS ${BMP2PNG} ${PICTURE_DIR}/icon.bmp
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

# --- The program's place ------------------------------------------------------
# Debian puts games' programs in /usr/games (on its users' PATH), their manual
# pages in section 6. The package's program goes there; a plain
# `cmake --install` keeps PREFIX/bin, where any prefix has its programs. The
# package's desktop entry names the program by its full path, which works
# even where /usr/games is not on the PATH; the plain install's by its name.
if(TARGET psohonba)
  install(TARGETS psohonba RUNTIME DESTINATION games COMPONENT games EXCLUDE_FROM_ALL)
endif()
set(PSOHONBA_EXEC /usr/games/psohonba)
configure_file(${PACKAGING_SRC}/psohonba.desktop.in ${PACKAGING_GEN}/games/psohonba.desktop @ONLY)
set(PSOHONBA_EXEC psohonba)
configure_file(${PACKAGING_SRC}/psohonba.desktop.in ${PACKAGING_GEN}/bin/psohonba.desktop @ONLY)
install(FILES ${PACKAGING_GEN}/games/psohonba.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT games EXCLUDE_FROM_ALL)
install(FILES ${PACKAGING_GEN}/bin/psohonba.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT bin)

install(FILES ${PACKAGING_SRC}/io.github.psohonba.Psohonba.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PACKAGING_GEN}/man/psohonba.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# A version without a Debian revision makes a native package, whose
# changelog Debian names changelog.gz.
install(FILES ${PACKAGING_SRC}/copyright ${PACKAGING_GEN}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/psohonba)

# A stripped program (cmake --install --strip, and the package) also loses
# the compiler's notes, as Debian's own packages do.
if(TARGET psohonba AND CMAKE_STRIP)
  foreach(dir IN ITEMS bin games)
    set(exclude)
    if(dir STREQUAL "games")
      set(exclude EXCLUDE_FROM_ALL)
    endif()
    install(CODE "
      set(program \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${dir}/$<TARGET_FILE_NAME:psohonba>\")
      if(CMAKE_INSTALL_DO_STRIP AND EXISTS \"\${program}\")
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                                \"\${program}\" COMMAND_ERROR_IS_FATAL ANY)
      endif()" COMPONENT ${dir} ${exclude})
  endforeach()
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
if(CMAKE_CROSSCOMPILING)
  # The target's Debian architecture (cpack would stamp the build
  # machine's), from the compiler's GNU triplet: aarch64-linux-gnu is arm64.
  execute_process(COMMAND dpkg-architecture -qDEB_HOST_ARCH -t${CMAKE_LIBRARY_ARCHITECTURE}
                  OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                  COMMAND_ERROR_IS_FATAL ANY)
  # The dependencies come from the target's libraries in the sysroot
  # (scripts/arches.sh gives it a DEBIAN/ folder with their symbols and
  # shlibs files, which dpkg-shlibdeps reads for libraries no installed
  # package owns).
  if(PSOHONBA_SYSROOT)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PSOHONBA_SYSROOT}/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}
                                                    ${PSOHONBA_SYSROOT}/lib/${CMAKE_LIBRARY_ARCHITECTURE})
  endif()
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The same package from the same sources, wherever and whenever it is made:
# every date in it (the ar members', the tar entries') is the last commit's,
# SOURCE_DATE_EPOCH when it is set, else read from git when cpack runs
# (packaging/cpack-epoch.cmake.in).
configure_file(${PACKAGING_SRC}/cpack-epoch.cmake.in ${PACKAGING_GEN}/cpack-epoch.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PACKAGING_GEN}/cpack-epoch.cmake)
# Its folders 755 and its ar members 644 whatever the umask of the shell
# that runs cpack, which cpack would otherwise write into them.
set(CPACK_PRE_BUILD_SCRIPTS ${PACKAGING_SRC}/cpack-modes.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PACKAGING_SRC}/cpack-modes.cmake)
# One package of the files without a component and the "games" component;
# the plain install's "bin" component stays out.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified games)
include(CPack)
