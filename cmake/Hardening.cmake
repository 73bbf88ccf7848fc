# Debian's hardening flags, as dpkg-buildflags gives them with
# DEB_BUILD_MAINT_OPTIONS=hardening=+all, for the optimised builds (Release
# and RelWithDebInfo):
#   compile: -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat
#            -Werror=format-security -fPIE -fstack-clash-protection
#            -fcf-protection=full (x86-64 only: Intel CET's indirect-branch
#            tracking and shadow stack)
#            -mbranch-protection=standard (arm64 only: branch target
#            identification and return addresses signed, BTI and PAC)
#   link:    -pie -Wl,-z,relro -Wl,-z,now
# PIE is Debian's compiler default; it is asked for here so that any compiler
# gives it. Stack-clash protection and control-flow protection (and on arm64
# branch protection) are in dpkg-buildflags since Debian 13 and are taken here
# already.
# _FORTIFY_SOURCE needs optimisation, which Debug builds do not have, and the
# sanitizer builds (scripts/sanitize.sh, scripts/fuzz.sh) turn the option off
# so that the checks do not get in the way of the sanitizers' own.
# tests/check_hardening.sh checks the built game for them.
option(PSOHONBA_HARDENING "Build Release and RelWithDebInfo with Debian's hardening flags" ON)

if(PSOHONBA_HARDENING AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set(_psohonba_optimised "$<CONFIG:Release,RelWithDebInfo>")
  # Some compilers define _FORTIFY_SOURCE themselves: undefine it first so
  # that the level is ours and no redefinition warning comes.
  add_compile_options(
    "$<${_psohonba_optimised}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>"
    "$<${_psohonba_optimised}:-fstack-protector-strong;-Wformat;-Werror=format-security>"
    "$<${_psohonba_optimised}:-fPIE>")
  if(NOT WIN32)
    # Windows programs probe every stack page already (___chkstk_ms), and
    # mingw-w64's compiler fails on this option together with its unwinding
    # tables (an internal compiler error in Google Test's sources).
    add_compile_options("$<${_psohonba_optimised}:-fstack-clash-protection>")
  endif()
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    add_compile_options("$<${_psohonba_optimised}:-fcf-protection=full>")
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
    add_compile_options("$<${_psohonba_optimised}:-mbranch-protection=standard>")
  endif()
  if(WIN32)
    # The Windows linker has no -z relro/now (a PE file's import table is
    # read-only after loading anyway) and makes relocatable programs
    # (--dynamicbase) by default; the stack protector's support code lives in
    # a library that only -fstack-protector-strong on the link line brings in.
    add_link_options("$<${_psohonba_optimised}:-fstack-protector-strong>")
  else()
    # The project links executables and static libraries only, so -pie fits
    # every link.
    add_link_options("$<${_psohonba_optimised}:-pie;LINKER:-z,relro;LINKER:-z,now>")
  endif()
  unset(_psohonba_optimised)
endif()
