# The Debian package: what it installs beyond the programs, their companion
# files, the desktop entry, the metainfo and the scalable icon (all installed
# from src/), and the CPack settings. `scripts/package` builds it.

set(parlino_package_dir ${CMAKE_BINARY_DIR}/package)

# The hicolor PNG sizes, rendered at build time from the scalable icon with
# the SVG renderer the window itself uses (tools/rendericon).
set(parlino_icon_sizes 16 32 48 64 128 256)
set(parlino_icon_pngs)
foreach(size IN LISTS parlino_icon_sizes)
  list(APPEND parlino_icon_pngs ${parlino_package_dir}/icons/${size}x${size}/apps/${PARLINO_APP_ID}.png)
endforeach()
# Sanitizer builds would fail the build on leaks inside Qt's platform plugin.
add_custom_command(OUTPUT ${parlino_icon_pngs}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
    $<TARGET_FILE:parlino_rendericon> ${PROJECT_SOURCE_DIR}/resources/art/globe.svg
    ${parlino_package_dir}/icons ${PARLINO_APP_ID} ${parlino_icon_sizes}
  DEPENDS parlino_rendericon ${PROJECT_SOURCE_DIR}/resources/art/globe.svg
  COMMENT "Rendering the PNG icons"
  VERBATIM)

# Manual pages and the changelog go compressed, without a time stamp, as
# Debian's policy asks.
find_program(GZIP_EXECUTABLE gzip REQUIRED)
configure_file(${PROJECT_SOURCE_DIR}/docs/debian/changelog ${parlino_package_dir}/doc/changelog COPYONLY)
set(parlino_gzipped)
foreach(page parlino.1 parlino-translate.1)
  add_custom_command(OUTPUT ${parlino_package_dir}/man/${page}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/docs/man/${page} ${parlino_package_dir}/man/${page}
    COMMAND ${GZIP_EXECUTABLE} -9nf ${parlino_package_dir}/man/${page}
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/${page}
    VERBATIM)
  list(APPEND parlino_gzipped ${parlino_package_dir}/man/${page}.gz)
endforeach()
add_custom_command(OUTPUT ${parlino_package_dir}/doc/changelog.gz
  COMMAND ${GZIP_EXECUTABLE} -9nkf ${parlino_package_dir}/doc/changelog
  DEPENDS ${parlino_package_dir}/doc/changelog
  VERBATIM)
list(APPEND parlino_gzipped ${parlino_package_dir}/doc/changelog.gz)
add_custom_target(parlino_package_files ALL DEPENDS ${parlino_icon_pngs} ${parlino_gzipped})

foreach(size IN LISTS parlino_icon_sizes)
  install(FILES ${parlino_package_dir}/icons/${size}x${size}/apps/${PARLINO_APP_ID}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${parlino_package_dir}/man/parlino.1.gz ${parlino_package_dir}/man/parlino-translate.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/docs/debian/copyright ${parlino_package_dir}/doc/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/parlino)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME parlino)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Norvanesys)
set(CPACK_PACKAGE_CONTACT "Norvanesys <support@norvanesys.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small desktop translator for 72 languages")
set(CPACK_PACKAGE_DESCRIPTION [=[
Parlino translates text between 72 languages with the Google Translate web
service. Type, paste or open a text, choose the source language or let it be
detected, choose the target language and press Translate. The translation
can be copied, saved as text or HTML, or printed.

Parlino can paste from the clipboard by itself when it is activated, copy
every translation, work through a proxy, wait in the notification area and
speak 69 interface languages. The command-line tool parlino-translate uses
the same engine for terminals and scripts.]=])
set(CPACK_PACKAGE_HOMEPAGE_URL "https://norvanesys.github.io/Parlino/")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Every translation goes over HTTPS, which cannot be verified without the
# certificate authorities; the libraries themselves only recommend them. The
# SVG icon engine draws the artwork at scales it was not rendered for; it is a
# plugin, loaded at run time, which dpkg-shlibdeps cannot see.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "ca-certificates, libqt6svg6")
# Qt's catalogues put its own dialogs and buttons into the interface language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-core, fonts-noto-cjk, apertium, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
