# Debian's hardening for the programs a user runs, turned on by the package build and
# the tested release build (-DTESSARINE_HARDENING=ON): the preprocessor, compiler and
# linker flags that dpkg-buildflags gives for the architecture built for with every
# hardening feature on, and the ones of Debian's set for that architecture that Debian
# 12's dpkg-buildflags does not give yet: stack clash protection, and control-flow
# protection (CET on amd64, branch protection on arm64). Executables are PIE whatever
# the compiler's default. Linux builds only: the Windows program has its own.
option(TESSARINE_HARDENING "Build with Debian's hardening flags (dpkg-buildflags)" OFF)
if(NOT TESSARINE_HARDENING OR NOT TESSARINE_PLATFORM STREQUAL "linux")
  return()
endif()

find_program(TESSARINE_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(tessarine_debian_arch arm64)
  set(tessarine_control_flow -mbranch-protection=standard)
else()
  set(tessarine_debian_arch amd64)
  set(tessarine_control_flow -fcf-protection)
endif()
set(tessarine_hardening_compile "")
set(tessarine_hardening_link "")
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  # Debug information and the optimisation level stay the build type's business;
  # the file prefix map keeps paths of the source tree out of the programs.
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_HOST_ARCH=${tessarine_debian_arch} DEB_BUILD_MAINT_OPTIONS=hardening=+all
            "DEB_${kind}_MAINT_STRIP=-g -O2"
            ${TESSARINE_DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  if(kind STREQUAL "LDFLAGS")
    list(APPEND tessarine_hardening_link ${flags})
  else()
    list(APPEND tessarine_hardening_compile ${flags})
  endif()
endforeach()
foreach(flag -fstack-clash-protection ${tessarine_control_flow})
  if(NOT flag IN_LIST tessarine_hardening_compile)
    list(APPEND tessarine_hardening_compile ${flag})
  endif()
endforeach()
foreach(flag -Wl,-z,relro -Wl,-z,now)
  if(NOT flag IN_LIST tessarine_hardening_link)
    list(APPEND tessarine_hardening_link ${flag})
  endif()
endforeach()
# Fortified calls need an optimised build: a build without -O would only warn.
if(NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  message(FATAL_ERROR "TESSARINE_HARDENING needs an optimised build type, not '${CMAKE_BUILD_TYPE}'")
endif()

add_compile_options(${tessarine_hardening_compile})
add_link_options(${tessarine_hardening_link})
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
message(STATUS "Hardening: ${tessarine_hardening_compile} ${tessarine_hardening_link} and PIE")
