# share/doc/wrenfold: the user's README, the copyright (machine-readable, made from LICENSE), the
# changelog for users (NEWS.md) and the examples. Installed by every install, the package's too.
set(WRF_DOC_DIR share/doc/wrenfold)
# The project's own address, for the package's maintainer field and the copyright file.
set(WRF_CONTACT "Wrenfold maintainers <wrenfold@users.noreply.github.com>")
file(GLOB WRF_EXAMPLES ${PROJECT_SOURCE_DIR}/examples/*)

# The copyright file in Debian's machine-readable form: the licence text indented one blank, its
# empty lines written as " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "^MIT License\n\n[^\n]*\n\n" "" licence "${licence}")
string(REGEX REPLACE "\n+$" "" licence "${licence}")
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " licence "${licence}")
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE copyrightLine REGEX "^Copyright ")
string(REGEX REPLACE "^Copyright \\(c\\) " "" copyrightHolder "${copyrightLine}")
file(WRITE ${PROJECT_BINARY_DIR}/doc/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Wrenfold
Upstream-Contact: ${WRF_CONTACT}

Files: *
Copyright: ${copyrightHolder}
License: Expat
 ${licence}
")

install(FILES README.md DESTINATION ${WRF_DOC_DIR})
install(FILES ${PROJECT_BINARY_DIR}/doc/copyright DESTINATION ${WRF_DOC_DIR})
install(CODE "
  set(WRF_INSTALL_SOURCE \"${PROJECT_SOURCE_DIR}/NEWS.md\")
  set(WRF_INSTALL_NAME changelog)
  set(WRF_INSTALL_STAGE \"${PROJECT_BINARY_DIR}/doc/installed\")
  set(WRF_INSTALL_DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${WRF_DOC_DIR}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/WrfInstallCompressed.cmake\")")
install(FILES ${WRF_EXAMPLES} DESTINATION ${WRF_DOC_DIR}/examples)

# "cmake --build build --target wrf_programs" builds what an install needs, without the tests.
get_property(programs GLOBAL PROPERTY WRF_PROGRAMS)
add_custom_target(wrf_programs)
add_dependencies(wrf_programs ${programs})
