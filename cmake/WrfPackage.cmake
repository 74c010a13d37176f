# The Debian package: "cpack -G DEB" in the build directory makes wrenfold_<version>_<arch>.deb.
set(CPACK_PACKAGE_NAME wrenfold)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Wrenfold maintainers <wrenfold@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "taglines for the replies you write in a mail reader")
set(CPACK_PACKAGE_DESCRIPTION "Wrenfold puts a tagline under each reply you write in a mail
client or an offline mail reader: pick one in a full-screen selector, or let
it choose one at random. The wrfedit hook runs it from NeoMutt, Mutt, slrn
or MultiMail. Companion programs convert fortune files, collect taglines and
carry files in messages as text.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION mail)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Sound: wrenfld loads ALSA's library when it first plays one, and is silent without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libasound2")
set(CPACK_STRIP_FILES ON)
include(CPack)
