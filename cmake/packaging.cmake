# Installing and packaging. `cmake --install` puts zorv, its bundled scenarios and its man
# page under the prefix; `cpack` (in the build folder) makes a Debian package of the same,
# with the shared libraries it needs declared as its dependencies.
include(GNUInstallDirs)

install(TARGETS zorv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY scenarios/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zorv/scenarios
  FILES_MATCHING PATTERN "*.toml")
install(FILES docs/zorv.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The installed program finds its scenarios from its own folder, wherever the prefix is.
file(RELATIVE_PATH ZORV_BIN_TO_SCENARIOS "/prefix/${CMAKE_INSTALL_BINDIR}"
  "/prefix/${CMAKE_INSTALL_DATADIR}/zorv/scenarios")
target_compile_definitions(zorv PRIVATE ZORV_INSTALLED_SCENARIO_DIR="${ZORV_BIN_TO_SCENARIOS}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "chat-room mail server robot, run on a simulated chat client")
set(CPACK_PACKAGE_DESCRIPTION
  "Zorv works a desktop chat client as a person would and turns the operator's mailbox into a service for a chat room. It ships its own simulated window system, chat client and service: `zorv simulate` runs scenarios in virtual time, `zorv gui` shows the robot's windows on the desktop.")
set(CPACK_PACKAGE_CONTACT "Zorv developers <zorv-devel@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The faces the robot's windows were laid out for; without them a narrowed serif stands in.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2")
include(CPack)
