# Installing and packaging: the program under games/, its content under share/games/drivetown
# (where engine/scene/ContentDir.cpp looks, relative to the program), and the desktop entry,
# icons, metainfo and manual page where desktops and man look for them. `make package`
# builds a .deb with CPack; dpkg-shlibdeps works out the library dependencies.
set(DRIVETOWN_INSTALL_GAMEDIR games)
set(DRIVETOWN_INSTALL_CONTENTDIR ${CMAKE_INSTALL_DATAROOTDIR}/games/drivetown)

install(TARGETS drivetown RUNTIME DESTINATION ${DRIVETOWN_INSTALL_GAMEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${DRIVETOWN_INSTALL_CONTENTDIR}
        PATTERN "README.md" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/drivetown.desktop
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/org.drivetown.Drivetown.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/drivetown-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps RENAME drivetown.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/drivetown.svg
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
configure_file(${PROJECT_SOURCE_DIR}/packaging/drivetown.6 ${CMAKE_BINARY_DIR}/generated/drivetown.6 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/generated/drivetown.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The program finds the installed content by this path from its own folder.
file(RELATIVE_PATH DRIVETOWN_CONTENT_FROM_GAMEDIR
     ${CMAKE_INSTALL_PREFIX}/${DRIVETOWN_INSTALL_GAMEDIR} ${CMAKE_INSTALL_PREFIX}/${DRIVETOWN_INSTALL_CONTENTDIR})
set_source_files_properties(${PROJECT_SOURCE_DIR}/engine/scene/ContentDir.cpp TARGET_DIRECTORY engine PROPERTIES
  COMPILE_DEFINITIONS DRIVETOWN_INSTALLED_CONTENT="${DRIVETOWN_CONTENT_FROM_GAMEDIR}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME drivetown)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The drivetown developers")
set(CPACK_PACKAGE_CONTACT "The drivetown developers <drivetown@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D driving game: garage, free roam, zombie hunt, races and a speed test")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The widget font is read at run time, so no library dependency names it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
