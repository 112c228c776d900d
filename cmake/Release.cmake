# What a release says about itself, from one place each: the version is the
# project's (the project() line), its date is the heading of that version in
# CHANGELOG.md, the launcher's own terms are LICENSE.txt. The AppStream
# metadata, the Windows version resource, the Debian package's copyright
# file and changelog and the Windows notices are made from these.
set(VELKRIN_PRODUCT_NAME "Velkrin Launcher")
set(VELKRIN_PRODUCT_DESCRIPTION "Launcher for Velkrin build 2215")
set(VELKRIN_PUBLISHER "Velkrin Launcher developers")
# The SPDX name of LICENSE.txt's terms.
set(VELKRIN_LICENSE_ID LicenseRef-proprietary)
# Its copyright line: "Copyright (C) YEARS HOLDER. All rights reserved."
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE.txt velkrin_copyright_line REGEX "^Copyright \\(C\\) " LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright \\(C\\) (.*)\\. All rights reserved\\.$" "\\1" VELKRIN_COPYRIGHT_YEARS_HOLDER
                     "${velkrin_copyright_line}")
set(VELKRIN_COPYRIGHT "Copyright (C) ${VELKRIN_COPYRIGHT_YEARS_HOLDER}")

string(REPLACE "." "\\." velkrin_version_pattern "${PROJECT_VERSION}")
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md velkrin_release_heading
     REGEX "^## ${velkrin_version_pattern} - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
if(NOT velkrin_release_heading)
  message(FATAL_ERROR "CHANGELOG.md has no heading \"## ${PROJECT_VERSION} - YYYY-MM-DD\" for this version")
endif()
string(REGEX REPLACE ".* - " "" VELKRIN_RELEASE_DATE "${velkrin_release_heading}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md
                                                             ${PROJECT_SOURCE_DIR}/LICENSE.txt)

# The AppStream metadata with this release.
configure_file(${PROJECT_SOURCE_DIR}/resources/velkrin-launcher.metainfo.xml
               ${CMAKE_BINARY_DIR}/release/velkrin-launcher.metainfo.xml @ONLY)

# The Windows installer's facts (scripts/make-installer.sh).
if(WIN32)
  configure_file(${PROJECT_SOURCE_DIR}/resources/installer-release.nsh ${CMAKE_BINARY_DIR}/release/installer-release.nsh
                 @ONLY)
endif()
