# Where `cmake --install` puts the game (the FHS places under the prefix), and the .deb that
# `make package` builds from the same rules.
include(GNUInstallDirs)

install(TARGETS pitfolk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program looks for its data in ../share/pitfolk beside itself (src/app/asset_folder.h).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pitfolk)

option(PITFOLK_INSTALL_FONTS "Install a copy of the DejaVu fonts for systems without fontconfig's"
  OFF)
set(PITFOLK_FONT_SOURCE "/usr/share/fonts/truetype/dejavu" CACHE PATH
  "Where the copy installed with PITFOLK_INSTALL_FONTS comes from")
if(PITFOLK_INSTALL_FONTS)
  install(FILES ${PITFOLK_FONT_SOURCE}/DejaVuSans.ttf ${PITFOLK_FONT_SOURCE}/DejaVuSans-Bold.ttf
    DESTINATION ${CMAKE_INSTALL_DATADIR}/pitfolk/fonts)
endif()

set(PITFOLK_APP_ID org.pitfolk.Pitfolk)
install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/pitfolk.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${PITFOLK_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The release date of this version is the newest heading of CHANGELOG.md.
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md changelog_heading
  REGEX "^## \\[${PROJECT_VERSION}\\] - [0-9-]+$" LIMIT_COUNT 1)
string(REGEX REPLACE ".* - " "" PITFOLK_RELEASE_DATE "${changelog_heading}")
if(NOT PITFOLK_RELEASE_DATE)
  message(FATAL_ERROR "CHANGELOG.md has no heading \"## [${PROJECT_VERSION}] - YYYY-MM-DD\"")
endif()
configure_file(${PROJECT_SOURCE_DIR}/packaging/${PITFOLK_APP_ID}.metainfo.xml.in
  ${PROJECT_BINARY_DIR}/${PITFOLK_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${PITFOLK_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/CHANGELOG.md
  ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pitfolk)
set(CPACK_PACKAGE_VENDOR "Pitfolk contributors")
set(CPACK_PACKAGE_CONTACT "Pitfolk contributors <pitfolk@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Idle game: hold a finger on the crowd, fill the pit")
set(CPACK_PACKAGE_INSTALL_DIRECTORY pitfolk)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries' packages come from dpkg-shlibdeps; the fonts are read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libegl-mesa0")
include(CPack)
