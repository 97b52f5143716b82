# SPDX-License-Identifier: GPL-3.0-or-later
# An optimised build without the sanitizers takes the distribution's hardening flags, as a
# Debian package build would: dpkg-buildflags with every hardening feature (stack protector,
# _FORTIFY_SOURCE, format checks, RELRO and immediate binding). The optimisation and debug
# flags stay those of the build type.
if(CORVANE_SANITIZE OR NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  return()
endif()
find_program(CORVANE_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT CORVANE_DPKG_BUILDFLAGS)
  return()
endif()

function(corvane_buildflags kind result)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
    ${CORVANE_DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(O.*|g)$")
  set(${result} ${flags} PARENT_SCOPE)
endfunction()

corvane_buildflags(CPPFLAGS cppflags)
corvane_buildflags(CXXFLAGS cxxflags)
corvane_buildflags(LDFLAGS ldflags)
add_compile_options(${cppflags} ${cxxflags})
add_link_options(${ldflags})
list(JOIN cppflags " " cppflags)
list(JOIN cxxflags " " cxxflags)
list(JOIN ldflags " " ldflags)
message(STATUS "Hardening flags: ${cppflags} ${cxxflags} ${ldflags}")
