# The Debian package (scripts/package-deb.sh): the Linux install layout under
# /usr, its library dependencies found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velkrin-launcher)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${VELKRIN_PUBLISHER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Launcher for Velkrin build 2215 (server, client, single player)")
set(CPACK_PACKAGE_DESCRIPTION
    "Starts build 2215 of the game Velkrin as a multiplayer server, as a client
that joins a server, or in single player, without typing its command line,
and unpacks the game's data archive. The game, a Windows program, is started
through Wine ($WINE when set, else wine on PATH).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Velkrin Launcher developers <velkrin-launcher@users.noreply.github.com>")
# Not "games": that section is for the games themselves (in /usr/games).
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The build carries debugging information (Debian's build flags); the
# package does not.
set(CPACK_STRIP_FILES ON)
# Beside the libraries: a Qt platform plugin to show a window at all, the
# scalable face used on scaled screens, and libsecret, which QtKeychain
# loads at run time (so dpkg-shlibdeps cannot see it) to reach any Secret
# Service: without it the passwords are never remembered, whichever
# keyring runs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2, libsecret-1-0")
# The game is a Windows program; Qt's own texts in the system's language;
# on a Wayland desktop the window runs natively (without it, through
# XWayland).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "wine, qt6-translations-l10n, qt6-wayland")
# The passwords go to a Secret Service: GNOME's keyring, or KeePassXC's.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gnome-keyring | keepassxc")

# /usr/share/doc/velkrin-launcher: the copyright file in Debian's
# machine-readable format (the launcher's terms and the font's) and the
# changelog, made from LICENSE.txt and CHANGELOG.md.
set(velkrin_doc ${CMAKE_BINARY_DIR}/release/doc)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE.txt velkrin_license_text)
string(REGEX REPLACE "\n+$" "" velkrin_license_text "${velkrin_license_text}")
string(REPLACE "\n\n" "\n.\n" velkrin_license_text "${velkrin_license_text}")
string(REPLACE "\n" "\n " VELKRIN_LICENSE_DEP5 " ${velkrin_license_text}")
# Where the shipped face comes from: the Debian package that holds it.
execute_process(COMMAND dpkg-query --search ${VELKRIN_MS_SANS_SERIF_FONT} OUTPUT_VARIABLE velkrin_font_package
                ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX REPLACE ":.*" "" velkrin_font_package "${velkrin_font_package}")
if(velkrin_font_package)
  execute_process(COMMAND dpkg-query -W "-f=\${Version} \${source:Package} \${source:Version}" ${velkrin_font_package}
                  OUTPUT_VARIABLE velkrin_font_versions)
  separate_arguments(velkrin_font_versions UNIX_COMMAND "${velkrin_font_versions}")
  list(GET velkrin_font_versions 0 velkrin_font_version)
  list(GET velkrin_font_versions 1 velkrin_font_source)
  list(GET velkrin_font_versions 2 velkrin_font_source_version)
  set(VELKRIN_FONT_ORIGIN
      "Debian's ${velkrin_font_package} ${velkrin_font_version}\n (source package ${velkrin_font_source} ${velkrin_font_source_version}, where it is built from fonts/ms_sans_serif.sfd)"
  )
else()
  set(VELKRIN_FONT_ORIGIN "${VELKRIN_MS_SANS_SERIF_FONT} (Wine's fonts/ms_sans_serif.sfd)")
endif()
configure_file(${PROJECT_SOURCE_DIR}/resources/copyright.in ${velkrin_doc}/copyright @ONLY)

# The changelog in Debian's format: this version's entry from CHANGELOG.md,
# its paragraphs and list items as the entry's items.
file(READ ${PROJECT_SOURCE_DIR}/CHANGELOG.md velkrin_changelog)
string(FIND "${velkrin_changelog}" "\n## ${PROJECT_VERSION} - ${VELKRIN_RELEASE_DATE}\n" velkrin_entry_start)
math(EXPR velkrin_entry_start "${velkrin_entry_start} + 1")
string(SUBSTRING "${velkrin_changelog}" ${velkrin_entry_start} -1 velkrin_entry)
string(FIND "${velkrin_entry}" "\n" velkrin_heading_end)
string(SUBSTRING "${velkrin_entry}" ${velkrin_heading_end} -1 velkrin_entry)
string(FIND "${velkrin_entry}" "\n## " velkrin_entry_end)
string(SUBSTRING "${velkrin_entry}" 0 ${velkrin_entry_end} velkrin_entry)
string(STRIP "${velkrin_entry}" velkrin_entry)
string(REGEX REPLACE "\n\n+" "\n" velkrin_entry "\n${velkrin_entry}")
string(REGEX REPLACE "\n([^ -])" "\n- \\1" velkrin_entry "${velkrin_entry}")
string(REPLACE "\n  " "\n    " velkrin_entry "${velkrin_entry}")
string(REPLACE "\n- " "\n  * " velkrin_entry "${velkrin_entry}")
string(SUBSTRING "${velkrin_entry}" 1 -1 VELKRIN_CHANGES)
execute_process(COMMAND date -u -R -d "${VELKRIN_RELEASE_DATE} 12:00" OUTPUT_VARIABLE VELKRIN_RELEASE_DATE_RFC2822
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${PROJECT_SOURCE_DIR}/resources/changelog.in ${velkrin_doc}/changelog @ONLY)
execute_process(COMMAND gzip -9nf ${velkrin_doc}/changelog COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${velkrin_doc}/copyright ${velkrin_doc}/changelog.gz DESTINATION share/doc/velkrin-launcher)
include(CPack)
