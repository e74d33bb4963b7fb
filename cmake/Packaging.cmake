# `make deb`: a Debian package of what `make install` installs (app/install.cmake), under
# /usr, with the Debian documents and dependencies computed from the program's libraries.

# The package's release notes must describe the version being packaged: the newest
# changelog entry, and a release of the software centre's metadata.
file(STRINGS ${PROJECT_SOURCE_DIR}/assets/debian/changelog newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^quenlo \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "assets/debian/changelog: the newest entry is not for version ${PROJECT_VERSION}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/assets/io.github.quenlo.Quenlo.metainfo.xml)
file(READ ${PROJECT_SOURCE_DIR}/assets/io.github.quenlo.Quenlo.metainfo.xml metainfo)
string(FIND "${metainfo}" "<release version=\"${PROJECT_VERSION}\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "assets/io.github.quenlo.Quenlo.metainfo.xml: no release ${PROJECT_VERSION}")
endif()

# The copyright and changelog files Debian requires belong to the package only.
set(QUENLO_DEB_DOCS ${CMAKE_BINARY_DIR}/deb-docs)
file(MAKE_DIRECTORY ${QUENLO_DEB_DOCS})
quenlo_gzip_doc(${PROJECT_SOURCE_DIR}/assets/debian/changelog ${QUENLO_DEB_DOCS}/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/assets/debian/copyright ${QUENLO_DEB_DOCS}/changelog.gz
        DESTINATION share/doc/quenlo COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quenlo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quenlo maintainers <quenlo@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for TMX translation memory files")
set(CPACK_PACKAGE_DESCRIPTION [[
Quenlo shows a TMX (Translation Memory eXchange) file as a table with one
row per translation unit: its number in the file, its creation and change
dates, and one column per language. It searches, sorts, copies cells,
shows a cell's whole text with its inline codes, and exports a memory as
CSV or JSON Lines from the command line.

It opens memories of millions of units quickly and in little memory, reads
UTF-8, UTF-16 and Western single-byte files, gzip-compressed (.tmx.gz) or
not, and never writes them.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Qt libraries come from dpkg-shlibdeps; the platform plugins that open a window are
# loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
# Fonts for the scripts memories hold, so that no text shows as boxes: Chinese, Japanese
# and Korean (Noto CJK), Arabic, Hebrew, Thai, the Indic scripts and Tibetan (Noto).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, fonts-noto-core")
set(CPACK_STRIP_FILES ON)
# cpack installs what `make deb` has just built, without first building every test.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
# Everything `make install` installs, then the package-only documents.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/"
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")
include(CPack)
