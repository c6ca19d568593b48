# The Debian package (scripts/package): `cpack -G DEB` in a build folder.
# Its library dependencies are worked out by dpkg-shlibdeps from what the
# program links; the plugins Qt loads at run time and the desktop tools are
# named here, since no linker sees them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zolan)
set(CPACK_PACKAGE_VENDOR "VINTARO")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Configuration, monitoring and diagnosis of KX-ZEN60 motor-protection relays")
set(CPACK_PACKAGE_DESCRIPTION
    "Zolan is the service engineer's program for the KX-ZEN60 motor-protection relay \
(12 RTD inputs, digital and analog I/O, relays, clock, event history). It reads, \
edits, compares and writes the relay's parameters, keeps them in project files, \
shows live values on a monitor panel, records and plays back trends, and reads \
the status, the RTD temperatures and the event history, over Modbus RTU on \
RS-485, Modbus TCP or RTU frames over TCP, one device or a multi-drop network.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "VINTARO Zolan Team <zolan@vintaro.example>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# TIFF export needs Qt's image-format plugins; xdg-utils opens documents and
# hands mails to the mail program; shared-mime-info registers the file types
# when the package is installed.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-image-formats-plugins, xdg-utils, shared-mime-info")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "desktop-file-utils, hicolor-icon-theme")

include(CPack)
