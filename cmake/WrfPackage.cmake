# The Debian package: "cpack -G DEB" in the build directory makes wrenfold_<version>-<release>_<arch>.deb.
# scripts/package-check builds it from a build configured for a distribution (WRF_STATIC_PIE=OFF:
# programs linked against the shared libraries, so a security fix of ncurses or libc reaches them)
# and runs lintian on it.
set(CPACK_PACKAGE_NAME wrenfold)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_CONTACT "${WRF_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "taglines for the replies you write in a mail reader")
set(CPACK_PACKAGE_DESCRIPTION "Wrenfold puts a tagline under each reply you write in a mail
client or an offline mail reader: pick one in a full-screen selector, or let
it choose one at random. The wrfedit hook runs it from NeoMutt, Mutt, aerc,
alot, slrn, tin or MultiMail, and wrenfld --print gives a signature command
its tagline. Companion programs convert fortune files, collect taglines and
carry files in messages as text.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION mail)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Sound: the helper in libexec/wrenfold links ALSA's library, which shlibdeps makes a dependency.
set(CPACK_STRIP_FILES ON)

# The Debian changelog of the package itself (the project's own changes are NEWS.md, installed as
# changelog.gz): one entry for this version, dated from SOURCE_DATE_EPOCH when it is set.
string(TIMESTAMP packageDate "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE ${PROJECT_BINARY_DIR}/doc/changelog.Debian
"wrenfold (${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}) unstable; urgency=medium

  * Package of Wrenfold ${PROJECT_VERSION}; the changes for users are in changelog.gz.

 -- ${WRF_CONTACT}  ${packageDate}
")
install(CODE "
  set(WRF_INSTALL_SOURCE \"${PROJECT_BINARY_DIR}/doc/changelog.Debian\")
  set(WRF_INSTALL_STAGE \"${PROJECT_BINARY_DIR}/doc/installed\")
  set(WRF_INSTALL_DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${WRF_DOC_DIR}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/WrfInstallCompressed.cmake\")")
# Lintian's overrides, each with its reason; only a system install (the package's /usr) has a
# lintian to read them.
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL /usr)
    file(INSTALL \"${PROJECT_SOURCE_DIR}/cmake/wrenfold.lintian-overrides\"
         DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/lintian/overrides\" RENAME wrenfold)
  endif()")
include(CPack)
