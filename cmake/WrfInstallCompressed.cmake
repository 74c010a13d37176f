# Installs one file compressed with gzip -9n, as Debian wants manual pages and changelogs: run at
# install time by install(CODE) with WRF_INSTALL_SOURCE, WRF_INSTALL_STAGE (a scratch folder of the
# build), WRF_INSTALL_DESTINATION, and WRF_INSTALL_CONFIGURE when @PREFIX@ in the file is to become
# the prefix being installed to. An optional WRF_INSTALL_NAME renames the file.
get_filename_component(name "${WRF_INSTALL_SOURCE}" NAME)
if(WRF_INSTALL_NAME)
  set(name "${WRF_INSTALL_NAME}")
endif()
file(MAKE_DIRECTORY "${WRF_INSTALL_STAGE}")
set(staged "${WRF_INSTALL_STAGE}/${name}")
if(WRF_INSTALL_CONFIGURE)
  set(PREFIX "${CMAKE_INSTALL_PREFIX}")
  configure_file("${WRF_INSTALL_SOURCE}" "${staged}" @ONLY)
else()
  configure_file("${WRF_INSTALL_SOURCE}" "${staged}" COPYONLY)
endif()
execute_process(COMMAND gzip -9nf "${staged}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip -9n ${staged} failed")
endif()
file(INSTALL "${staged}.gz" DESTINATION "${WRF_INSTALL_DESTINATION}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# Every install(CODE) block runs in one scope: leave nothing for the next file.
unset(WRF_INSTALL_NAME)
unset(WRF_INSTALL_CONFIGURE)
