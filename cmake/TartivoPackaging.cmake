# A Debian package of what `cmake --install` puts in place: run `cpack -G DEB` in the build tree.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tartivo)
set(CPACK_PACKAGE_VENDOR KORVAN)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Urdu words in Urdu dictionary order")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "KORVAN Tartivo sorts Urdu word lists, one word a line, into the order of an Urdu\n"
    "dictionary. It comes as a right-to-left desktop dialog (tartivo) and a command-line\n"
    "sorter (tartivo-sort), with tartivo-grep to find words whatever their diacritics or\n"
    "look-alike letters; the order is read from a plain collation table shipped with them.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "KORVAN")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dialog's Urdu Naskh face.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-noto-core)
find_program(TARTIVO_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(TARTIVO_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libc6, libstdc++6, libgcc-s1, libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4)")
endif()

include(CPack)
