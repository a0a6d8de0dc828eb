# Installation into the FHS places and the Debian package.
#
#   cmake --install build --prefix /usr          the program, its tools, shipped files, menu entry, icons, manual
#   (cd build && cpack)                          build/overprint_<version>_<arch>.deb
#
# bin/overprint, bin/overprint-cli; libexec/overprint/ the backup and restore tools; share/overprint/default/ the
# files of a fresh data folder (the shipped database, qel.xml, help); the installed program keeps its data in the
# user's XDG data folder (~/.local/share/overprint), so removing the package leaves the user's data.
include(GNUInstallDirs)

install(TARGETS overprint overprint-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(tool DbBackupAdmin DbRestore_QEL)
  if(TARGET ${tool})
    install(TARGETS ${tool} RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/overprint)
  endif()
endforeach()
install(DIRECTORY ${OVERPRINT_STAGE_DIR}/default/ DESTINATION ${CMAKE_INSTALL_DATADIR}/overprint/default)
install(FILES ${CMAKE_SOURCE_DIR}/resources/overprint.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/overprint.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/overprint)

# The manual page of overprint-cli, written from the command's own help.
set(manpage ${CMAKE_BINARY_DIR}/man/overprint-cli.1.gz)
add_custom_command(
  OUTPUT ${manpage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND ${SYSTEM_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/manpage/make_manpage.py $<TARGET_FILE:overprint-cli>
          ${PROJECT_VERSION} ${manpage}
  DEPENDS overprint-cli ${CMAKE_SOURCE_DIR}/tools/manpage/make_manpage.py
  COMMENT "Writing the manual page of overprint-cli from its help"
  VERBATIM)
add_custom_target(manpage ALL DEPENDS ${manpage})
install(FILES ${manpage} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Screenshots for the help page, taken from the built program on a fresh data folder; they are shipped beside
# help.html. `cmake --build build --target readme-screenshots` copies two of them into doc/ for the README.
set(help_dir ${OVERPRINT_STAGE_DIR}/default/help)
set(shots main-window print-preview offset-help designer printed-page calibration-page)
list(TRANSFORM shots PREPEND ${help_dir}/ OUTPUT_VARIABLE shot_files)
list(TRANSFORM shot_files APPEND .png)
add_custom_command(
  OUTPUT ${shot_files}
  COMMAND ${SYSTEM_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/screenshots/make_screenshots.py $<TARGET_FILE:overprint>
          $<TARGET_FILE:overprint-cli> ${help_dir}
  DEPENDS overprint overprint-cli shipped_database app_default_files
          ${CMAKE_SOURCE_DIR}/tools/screenshots/make_screenshots.py
  COMMENT "Taking the help page's screenshots from the program"
  VERBATIM)
add_custom_target(help_screenshots ALL DEPENDS ${shot_files})
add_custom_target(readme-screenshots
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_SOURCE_DIR}/doc
  COMMAND ${CMAKE_COMMAND} -E copy ${help_dir}/main-window.png ${help_dir}/printed-page.png
          ${help_dir}/print-preview.png ${CMAKE_SOURCE_DIR}/doc/
  DEPENDS help_screenshots
  COMMENT "Copying the README's screenshots into doc/")

# The Debian package. Library dependencies come from dpkg-shlibdeps; the rest are what the program loads at
# run time: the embedded database engine, the SVG plugins of the icons, the Chinese font; the database drivers
# of external data sources are recommended.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME overprint)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION}.0)
set(CPACK_PACKAGE_VENDOR "The Overprint developers")
set(CPACK_PACKAGE_CONTACT "The Overprint developers <overprint@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "print filled-in business forms onto pre-printed paper")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Overprint (套打) prints the contents of filled-in forms onto pre-printed paper: delivery notes, courier "
       "waybills, envelopes, cheques. A template is the real paper size, a scanned picture of the blank form "
       "and positioned fields; only the fields are printed, so they land in the boxes of the paper. Includes "
       "the headless overprint-cli for scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "firebird3.0-server-core, libqt6svg6, fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-sqlite, libqt6sql6-odbc, libqt6sql6-ibase, libqt6sql6-psql, cups-client")
include(CPack)

# The installation as a new user meets it (a temporary prefix and home).
add_test(NAME install_layout COMMAND ${CMAKE_SOURCE_DIR}/packaging/test_install.sh ${CMAKE_BINARY_DIR})
set_tests_properties(install_layout PROPERTIES TIMEOUT 300)
