# shellcheck shell=bash
# The Debian packages the launcher is built and run with (sourced by the
# scripts in this folder).
# shellcheck shell=bash disable=SC2034

# The private Secret Service of scripts/with-secret-service.sh: gnome-keyring
# provides it, libsecret-1-0 is what QtKeychain loads at run time to talk to
# it, dbus provides dbus-run-session.
secret_service_packages=(libsecret-1-0 gnome-keyring dbus)
build_packages=(
  cmake ninja-build g++ pkgconf
  qt6-base-dev qt6-base-dev-tools libgl-dev # Qt 6 Widgets (its CMake files want the GL headers)
  qtkeychain-qt6-dev                        # the protected secret store
  "${secret_service_packages[@]}"           # the Secret Service QtKeychain talks to
  fonts-wine                                # MS Sans Serif with the Windows metrics
  fonts-liberation2                         # the stand-in where a face is missing
  qt6-translations-l10n                     # Qt's own texts in the system's language (also shipped for Windows)
)
test_packages=(
  googletest libgtest-dev
  clang-format
  clang-tidy shellcheck # the checkers of scripts/check-sources.sh
  ccache # the compiler cache kept between runs (scripts/lib/compiler-cache.sh)
  xvfb xauth x11-utils xdotool openbox # the installed launcher started once
  gcr                                  # GNOME's prompt of a locked keyring, answered in tests/ui/main/LockedKeyringTest.cpp
  wmctrl                               # a close asked of the window manager there, as Alt+F4 asks it
  at-spi2-core python3-pyatspi         # the launcher read through AT-SPI, as a screen reader reads it
)
# Building and checking the Debian package (scripts/package-deb.sh).
package_packages=(
  dpkg-dev           # dpkg-shlibdeps, for the package's library dependencies
  file               # CPack's DEB generator looks at the binaries with it
  desktop-file-utils # desktop-file-validate
  appstream          # appstreamcli validate
  lintian            # the package checked as Debian checks its own
)
# The X display of scripts/lib/x-display.sh (Xvfb, xprop, the window manager).
display_packages=(xvfb x11-utils openbox)
# A Wayland desktop for the package test (scripts/lib/wayland-display.sh):
# a headless compositor, and Qt's Wayland plugin the package recommends.
wayland_packages=(weston qt6-wayland)
# The Wine of scripts/lib/wine-env.sh (the Russian locale is built from locales).
wine_packages=(wine64 wine locales)
# The Windows installer (scripts/make-installer.sh): Debian's NSIS.
installer_packages=(nsis)
# The portable Linux archive (scripts/package-linux-archive.sh), made on
# this machine from what is built in Debian 11: patchelf to point each
# carried file's library search path at the archive's folder, Qt's
# translations and Wine's MS Sans Serif face (fonts-wine), dpkg and
# binutils to name the carried files' packages and the C library they
# need, and debootstrap for the Debian 11 system.
# musl's compiler wrapper links the archive's starter statically: a C
# library under the MIT licence, which runs on any x86-64 Linux.
archive_packages=(patchelf musl-tools qt6-translations-l10n fonts-wine dpkg-dev binutils debootstrap)
# Driving and reading back a window on a display: the screenshots
# (scripts/screenshots.sh, scripts/screenshots-windows.sh) and the Windows
# package test of scripts/test-windows.sh, which also unzips the package.
screen_packages=(xdotool imagemagick)
windows_test_packages=("${screen_packages[@]}" unzip)
# The Windows cross build (scripts/build-windows.sh) and the Qt it is built
# against, cross-built from Debian's sources (scripts/build-windows-deps.sh).
windows_build_packages=(g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 cmake ninja-build googletest
  qt6-translations-l10n zip)
windows_deps_packages=(g++-mingw-w64-x86-64 cmake ninja-build dpkg-dev xz-utils debian-archive-keyring qt6-base-dev-tools qt6-base-dev)
# The fuzzer (fuzz/run.sh): clang 14 with libFuzzer and the sanitizers.
fuzz_packages=(clang-14 libfuzzer-14-dev libclang-rt-14-dev)
# The comparison of two release builds (scripts/check-reproducible.sh).
reproducible_packages=(diffoscope-minimal)
# The Windows icon made from the SVG (scripts/make-icon.sh).
icon_packages=(librsvg2-bin imagemagick)
# Its test (scripts/test-linux-archive.sh): the launcher's window under X
# and under a headless Wayland compositor, whose screen is read back.
archive_test_packages=(xdotool weston imagemagick)
# The systems the portable archive and the Debian package are started on
# (scripts/debian-root.sh, scripts/test-debian-systems.sh): what a desktop
# gives a program, and no more. The C library comes with every root;
# libglvnd (GL, EGL and OpenGL), D-Bus and a Secret Service (gnome-keyring).
desktop_root_packages=(dbus gnome-keyring libgl1 libegl1 libopengl0)
# The Debian releases they are started on, oldest first.
desktop_root_suites=(bullseye bookworm trixie)
# The Debian 11 system the portable archive's Qt, QtKeychain and launcher
# are built in (scripts/build-linux-archive-deps.sh,
# scripts/package-linux-archive.sh), so that the archive runs on its C
# library and later ones: the compilers and the headers of what Qt's xcb
# and Wayland plugins, its D-Bus and GLib event loop, its fonts and
# QtKeychain's Secret Service client are built against, and ccache for the
# launcher's build there. (The MS Sans Serif face it carries is this
# machine's: Debian 11's fonts-wine has none.)
archive_build_root_packages=(build-essential ccache cmake ninja-build pkg-config dpkg-dev perl
  libdbus-1-dev libglib2.0-dev libfontconfig1-dev libfreetype6-dev libharfbuzz-dev libpng-dev libpcre2-dev
  zlib1g-dev libdouble-conversion-dev
  libx11-dev libx11-xcb-dev libxcb1-dev libxcb-icccm4-dev libxcb-image0-dev libxcb-keysyms1-dev
  libxcb-randr0-dev libxcb-render-util0-dev libxcb-render0-dev libxcb-shape0-dev libxcb-shm0-dev
  libxcb-sync-dev libxcb-xfixes0-dev libxcb-xinerama0-dev libxcb-xkb-dev libxcb-xinput-dev libxcb-util-dev
  libxkbcommon-dev libxkbcommon-x11-dev libxcursor1 libwayland-dev libwayland-bin
  libsecret-1-dev)
# What scripts/debian-root.sh makes a Debian system with.
debian_root_packages=(debootstrap debian-archive-keyring)
# What scripts/build-linux-archive-deps.sh needs on this machine to make
# that system and to fetch and check the sources.
archive_deps_packages=("${debian_root_packages[@]}" dpkg-dev xz-utils)
