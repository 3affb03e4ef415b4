# The Debian package that scripts/package builds with CPack from what `cmake --install` installs.
set(PYXA_PACKAGE_MAINTAINER "Pyxa developers <pyxa@example.invalid>"
    CACHE STRING "Maintainer field of the Debian package: name <e-mail address>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pyxa)
set(CPACK_PACKAGE_VENDOR "Pyxa developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "file packer: files and folders in one compressed container")
set(CPACK_PACKAGE_DESCRIPTION [[
Pyxa keeps any number of files and folders inside one container file
(.pyxa): each file compressed with zlib, optionally encrypted with AES
under a password, and guarded by a CRC-32 checksum. The window, pyxa,
opens, fills, edits and extracts containers and takes back changes made
to files opened in place. The command-line tool, pyxa-cli, does the same
from scripts and the terminal.]])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PYXA_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps reads the programs' library needs; the MIME database is what tells a container
# file from others in every file manager.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info")
# The desktop, MIME and icon caches are refreshed by the file triggers of the packages owning them.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
