# Installation: the program, its two help programs and the companion command
# side by side in bin/ (the program finds its help programs and itself next
# to its own executable), the manual pages in man1/, and a Debian package of
# the same through CPack (`cpack -G DEB` in the build directory).
include(GNUInstallDirs)

install(TARGETS tallimor tallimor-help tallimor-entry-help tallimor-tool
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
file(GLOB tallimor_manual_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/*.1)
install(FILES ${tallimor_manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME tallimor)
set(CPACK_PACKAGE_VENDOR "The Tallimor team")
set(CPACK_PACKAGE_CONTACT "The Tallimor team <tallimor@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Keep, sum up, save and print the marks of a class")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The shared libraries the programs link are found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
