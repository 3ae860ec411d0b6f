# What `cmake --install` puts under the prefix, and the two Debian packages that CPack
# builds from the same rules: `tessarine` (install component "window": the window,
# its menu entry, icons and manual page) and `tessarine-cli` (component "cli": the
# command-line program and its manual page, without Qt), each with the documents.
# Included at the end of the top-level CMakeLists.txt, so every front-end target
# that this build defines exists by now.
include(GNUInstallDirs)

set(TESSARINE_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging/linux)
# The install component and the Debian package of each program.
set(TESSARINE_COMPONENT_tessarine window)
set(TESSARINE_COMPONENT_tessarine-cli cli)

foreach(program tessarine tessarine-cli)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
      COMPONENT ${TESSARINE_COMPONENT_${program}})
  endif()
endforeach()

if(TESSARINE_PLATFORM STREQUAL "linux")
  # The menu entry and its icon belong to the window.
  if(TARGET tessarine)
    install(FILES ${TESSARINE_PACKAGING_DIR}/tessarine.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
      COMPONENT window)
    install(FILES ${TESSARINE_PACKAGING_DIR}/invalid.tessarine.tessarine.metainfo.xml
      DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT window)
    foreach(size 16 32 48 128)
      install(FILES ${TESSARINE_PACKAGING_DIR}/icons/tessarine-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME tessarine.png
        COMPONENT window)
    endforeach()
  endif()

  # The offline page travels with the window, for a browser on any other computer.
  set(TESSARINE_PAGE "" CACHE FILEPATH "The offline page to install with the window (platform/web/build.sh makes it)")
  if(TARGET tessarine AND TESSARINE_PAGE)
    install(FILES ${TESSARINE_PAGE} DESTINATION ${CMAKE_INSTALL_DATADIR}/tessarine COMPONENT window)
  endif()

  # The command-line program's bash completion, found by bash-completion on demand.
  if(TARGET tessarine-cli)
    install(FILES ${TESSARINE_PACKAGING_DIR}/tessarine-cli.bash-completion
      DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME tessarine-cli COMPONENT cli)
  endif()

  # Debian wants manual pages and changelogs compressed, reproducibly (-n: no name,
  # no time stamp).
  find_program(TESSARINE_GZIP gzip REQUIRED)
  function(tessarine_gzip source compressed)
    add_custom_command(OUTPUT ${compressed}
      COMMAND ${TESSARINE_GZIP} -9n -c ${source} > ${compressed}
      DEPENDS ${source} VERBATIM)
    get_filename_component(name ${compressed} NAME)
    add_custom_target(tessarine_gzip_${name} ALL DEPENDS ${compressed})
  endfunction()
  tessarine_gzip(${TESSARINE_PACKAGING_DIR}/changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)

  # Each package carries its manual page and, in /usr/share/doc/<package>/, the
  # copyright, the changelog, the user's README and the documents, so either one
  # installed alone has them.
  foreach(program tessarine tessarine-cli)
    if(TARGET ${program})
      set(component ${TESSARINE_COMPONENT_${program}})
      tessarine_gzip(${TESSARINE_PACKAGING_DIR}/${program}.1 ${CMAKE_CURRENT_BINARY_DIR}/${program}.1.gz)
      install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT ${component})
      install(FILES ${PROJECT_SOURCE_DIR}/packaging/README.user.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${program} RENAME README.md COMPONENT ${component})
      install(FILES ${TESSARINE_PACKAGING_DIR}/copyright ${PROJECT_SOURCE_DIR}/docs/security.md
        ${PROJECT_SOURCE_DIR}/docs/format.md ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${program} COMPONENT ${component})
      if(EXISTS ${TESSARINE_PACKAGING_DIR}/lintian/${program})
        install(FILES ${TESSARINE_PACKAGING_DIR}/lintian/${program}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides COMPONENT ${component})
      endif()
    endif()
  endforeach()
endif()

# The Debian packages: scripts/package runs `cpack -G DEB` on a Release build, one
# package per install component.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessarine)
set(CPACK_PACKAGE_VENDOR "The Tessarine developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Each package's description starts with its own synopsis line: no shared summary.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE tessarine)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tessarine developers <developers@tessarine.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The runtime libraries each program links (Qt 6 for the window, the C++ runtime)
# come from dpkg-shlibdeps, never from a hand-written list.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A cross build is packed for the architecture it was built for (dpkg-shlibdeps then
# reads that architecture's libraries, installed through multiarch).
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
endif()

set(tessarine_package_about
  "Tessarine seals a short text under a Password and a PassCode into an armored\n\
block of radix-64 lines that any channel carrying plain text can pass on, and\n\
opens such a block again. Without both nobody can read the text, and any\n\
change to the block is noticed: the text is encrypted with AES-256-CBC under\n\
a fresh random key and closed with HMAC-SHA-256, and that key travels in the\n\
block under a key made from the Password by 8192 steps of SHA-256, far lighter\n\
than current password hashing, so the Password has to be long. The PassCode,\n\
4 characters, keys an outer layer that adds about as much as four more\n\
Password characters, and no more. A block does not hide the text's length,\n\
nor prove who sealed it or that it is new.\n\
.\n")
set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME tessarine)
set(CPACK_DEBIAN_WINDOW_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_WINDOW_PACKAGE_SUGGESTS tessarine-cli)
# Qt's Wayland platform, which no library of the window links, so that dpkg-shlibdeps
# cannot find it: with it the window runs natively on a Wayland desktop, without it
# through XWayland.
set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_COMPONENT_WINDOW_DESCRIPTION "seal a short text for any plain-text channel - desktop window\n\
${tessarine_package_about}\
This package holds the desktop window, tessarine, with its menu entry, and\n\
the offline page, /usr/share/tessarine/tessarine.html, for any browser.\n\
Its command-line companion is in the package tessarine-cli.")
set(CPACK_DEBIAN_CLI_PACKAGE_NAME tessarine-cli)
set(CPACK_DEBIAN_CLI_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_CLI_PACKAGE_SUGGESTS tessarine)
set(CPACK_COMPONENT_CLI_DESCRIPTION "seal a short text for any plain-text channel - command-line program\n\
${tessarine_package_about}\
This package holds the command-line program, tessarine-cli, for terminals\n\
and scripts; it needs no graphical libraries. The desktop window is in the\n\
package tessarine.")
include(CPack)
