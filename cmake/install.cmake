# What `cmake --install` puts under the prefix, and the Debian package that CPack
# builds from the same rules. Included at the end of the top-level CMakeLists.txt, so
# every front-end target that this build defines exists by now.
include(GNUInstallDirs)

set(TESSARINE_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging/linux)

foreach(program tessarine tessarine-cli)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

if(TESSARINE_PLATFORM STREQUAL "linux")
  # The menu entry and its icon belong to the window.
  if(TARGET tessarine)
    install(FILES ${TESSARINE_PACKAGING_DIR}/tessarine.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    foreach(size 16 32 48 128)
      install(FILES ${TESSARINE_PACKAGING_DIR}/icons/tessarine-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME tessarine.png)
    endforeach()
  endif()

  # Debian wants manual pages and changelogs compressed, reproducibly (-n: no name,
  # no time stamp).
  find_program(TESSARINE_GZIP gzip REQUIRED)
  function(tessarine_gzip_for_install source compressed destination)
    add_custom_command(OUTPUT ${compressed}
      COMMAND ${TESSARINE_GZIP} -9n -c ${source} > ${compressed}
      DEPENDS ${source} VERBATIM)
    get_filename_component(name ${compressed} NAME)
    add_custom_target(tessarine_gzip_${name} ALL DEPENDS ${compressed})
    install(FILES ${compressed} DESTINATION ${destination})
  endfunction()

  foreach(program tessarine tessarine-cli)
    if(TARGET ${program})
      tessarine_gzip_for_install(${TESSARINE_PACKAGING_DIR}/${program}.1
        ${CMAKE_CURRENT_BINARY_DIR}/${program}.1.gz ${CMAKE_INSTALL_MANDIR}/man1)
    endif()
  endforeach()

  set(TESSARINE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/tessarine)
  install(FILES ${TESSARINE_PACKAGING_DIR}/copyright DESTINATION ${TESSARINE_DOC_DIR})
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/security.md
    ${PROJECT_SOURCE_DIR}/docs/format.md DESTINATION ${TESSARINE_DOC_DIR})
  tessarine_gzip_for_install(${TESSARINE_PACKAGING_DIR}/changelog
    ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz ${TESSARINE_DOC_DIR})
endif()

# The Debian package: scripts/package runs `cpack -G DEB` on a Release build.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessarine)
set(CPACK_PACKAGE_VENDOR "The Tessarine developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "seal a short text for any plain-text channel")
set(CPACK_PACKAGE_DESCRIPTION
  "Tessarine seals a short text under a Password and a PassCode into an armored\n\
block of radix-64 lines that any channel carrying plain text can pass on, and\n\
opens such a block again. The text is encrypted with AES-256-CBC and\n\
authenticated with HMAC-SHA-256 under a key derived from the Password, then\n\
encrypted again with AES-256 under a key drawn from the PassCode.\n\
.\n\
This package holds the desktop window, tessarine, and its command-line\n\
companion, tessarine-cli, for scripts and terminals.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tessarine developers <developers@tessarine.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The runtime libraries the programs link (Qt 6, the C++ runtime) come from
# dpkg-shlibdeps, never from a hand-written list.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
