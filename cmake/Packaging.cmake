# The Debian package (scripts/package-deb.sh): the Linux install layout under
# /usr, its library dependencies found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velkrin-launcher)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Velkrin Launcher developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Launcher for Velkrin build 2215 (server, client, single player)")
set(CPACK_PACKAGE_DESCRIPTION
    "Starts build 2215 of the game Velkrin as a multiplayer server, as a client that joins a server, or in single
player, without typing its command line, and unpacks the game's data archive. The game, a Windows program, is
started through Wine ($WINE when set, else wine on PATH).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Velkrin Launcher developers <velkrin-launcher@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside the libraries: a Qt platform plugin to show a window at all, and the
# scalable face used on scaled screens.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2")
# The game is a Windows program; Qt's own texts in the system's language;
# the passwords go to a Secret Service.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "wine, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS gnome-keyring)
include(CPack)
