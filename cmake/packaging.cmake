# Installing and packaging. `cmake --install` puts zorv, its bundled scenarios, its man
# page, its desktop entry and icon, and its copyright and changelog under the prefix;
# `cpack` (in the build folder) makes a Debian package of the same, with the shared
# libraries it needs declared as its dependencies.
include(GNUInstallDirs)

# The man page and the changelog go compressed, as Debian's policy has them; -n keeps the
# build's time out of the files.
find_program(ZORV_GZIP gzip REQUIRED)
set(ZORV_PACKAGING_DIR ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
function(zorv_gzipped source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${ZORV_GZIP} -9nc ${source} > ${output}
    DEPENDS ${source} VERBATIM)
endfunction()
zorv_gzipped(${CMAKE_CURRENT_SOURCE_DIR}/docs/zorv.1 ${CMAKE_CURRENT_BINARY_DIR}/zorv.1.gz)
zorv_gzipped(${CMAKE_CURRENT_SOURCE_DIR}/docs/zorv-gui.1 ${CMAKE_CURRENT_BINARY_DIR}/zorv-gui.1.gz)
zorv_gzipped(${ZORV_PACKAGING_DIR}/changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_target(zorv_compressed_docs ALL
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/zorv.1.gz ${CMAKE_CURRENT_BINARY_DIR}/zorv-gui.1.gz
    ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)

install(TARGETS zorv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# `zorv gui` runs the front end from zorv's own folder.
if(TARGET zorv-gui)
  install(TARGETS zorv-gui RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zorv-gui.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
install(DIRECTORY scenarios/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zorv/scenarios
  FILES_MATCHING PATTERN "*.toml")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zorv.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${ZORV_PACKAGING_DIR}/zorv.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ZORV_PACKAGING_DIR}/zorv.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${ZORV_PACKAGING_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zorv)

# The installed program finds its scenarios from its own folder, wherever the prefix is.
file(RELATIVE_PATH ZORV_BIN_TO_SCENARIOS "/prefix/${CMAKE_INSTALL_BINDIR}"
  "/prefix/${CMAKE_INSTALL_DATADIR}/zorv/scenarios")
foreach(target zorv zorv_app)
  target_compile_definitions(${target} PRIVATE
    ZORV_INSTALLED_SCENARIO_DIR="${ZORV_BIN_TO_SCENARIOS}")
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "chat-room mail server robot, run on a simulated chat client")
# Lines of at most 80 characters, as dpkg shows them.
set(CPACK_PACKAGE_DESCRIPTION
  "Zorv works a desktop chat client as a person would and turns the operator's
mailbox into a service for a chat room. It ships its own simulated window
system, chat client and service: `zorv simulate` runs scenarios in virtual
time, `zorv gui` shows the robot's windows on the desktop.")
set(CPACK_PACKAGE_CONTACT "Zorv developers <zorv-devel@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The faces the robot's windows were laid out for; without them a narrowed serif stands in.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2")
include(CPack)
