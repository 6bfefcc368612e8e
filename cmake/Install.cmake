# Install rules, desktop integration and the Debian package. Included from the top CMakeLists.txt
# after the targets exist.
include(GNUInstallDirs)

# The game looks for its data at ../share/glimmerfield beside its own executable, so the two
# folders must keep that relation; any prefix will do. (Debian's packages put games in games/.)
if(NOT CMAKE_INSTALL_BINDIR MATCHES "^(bin|games)$" OR NOT CMAKE_INSTALL_DATADIR STREQUAL "share")
  message(WARNING "CMAKE_INSTALL_BINDIR (${CMAKE_INSTALL_BINDIR}) and CMAKE_INSTALL_DATADIR "
                  "(${CMAKE_INSTALL_DATADIR}) are not bin (or games) and share: the installed game will "
                  "need GLIMMERFIELD_DATA_DIR to find its data")
endif()
set(GLIMMERFIELD_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/glimmerfield)
set(GLIMMERFIELD_DIST_DIR ${CMAKE_BINARY_DIR}/dist)

install(TARGETS glimmerfield glimmerfield-level glimmerfield-sounds
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The build's data folder as the game reads it; the notes for developers and the sound recipes
# (inputs of the build) stay in the sources.
option(GLIMMERFIELD_LINK_SYSTEM_FONTS
       "Install the fonts as links to the system's DejaVu fonts instead of copies (for a \
distribution's package, which then depends on the fonts' package)" OFF)
if(GLIMMERFIELD_LINK_SYSTEM_FONTS)
  install(DIRECTORY ${GLIMMERFIELD_ASSET_DIR}/ DESTINATION ${GLIMMERFIELD_INSTALL_DATADIR}
          PATTERN "*.md" EXCLUDE PATTERN "recipes" EXCLUDE PATTERN "*.ttf" EXCLUDE)
  # Relative links, as Debian asks within /usr; they resolve once installed, not in a DESTDIR.
  foreach(font ${GLIMMERFIELD_FONT_REGULAR} ${GLIMMERFIELD_FONT_BOLD})
    get_filename_component(font_name ${font} NAME)
    install(CODE "
      set(fonts \"\${CMAKE_INSTALL_PREFIX}/${GLIMMERFIELD_INSTALL_DATADIR}/fonts\")
      file(RELATIVE_PATH target \"\${fonts}\" \"${font}\")
      file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${fonts}\")
      file(CREATE_LINK \"\${target}\" \"\$ENV{DESTDIR}\${fonts}/${font_name}\" SYMBOLIC)")
  endforeach()
else()
  install(DIRECTORY ${GLIMMERFIELD_ASSET_DIR}/ DESTINATION ${GLIMMERFIELD_INSTALL_DATADIR}
          PATTERN "*.md" EXCLUDE PATTERN "recipes" EXCLUDE)
endif()

# Icons: PNGs of the glass sprite at the sizes desktops ask for, rendered at build time, and the
# drawing itself for those that scale.
find_program(GLIMMERFIELD_RSVG_CONVERT rsvg-convert REQUIRED
             DOC "rsvg-convert (librsvg2-bin), renders the icons")
set(GLIMMERFIELD_ICON_SVG ${CMAKE_SOURCE_DIR}/assets/sprites/ui/icon_glass.svg)
set(GLIMMERFIELD_ICON_FILES "")
foreach(size 16 22 24 32 48 64 128 256 512)
  set(icon ${GLIMMERFIELD_DIST_DIR}/icons/${size}x${size}/glimmerfield.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GLIMMERFIELD_DIST_DIR}/icons/${size}x${size}
    COMMAND ${GLIMMERFIELD_RSVG_CONVERT} --width ${size} --height ${size} --keep-aspect-ratio
            --output ${icon} ${GLIMMERFIELD_ICON_SVG}
    DEPENDS ${GLIMMERFIELD_ICON_SVG}
    VERBATIM)
  list(APPEND GLIMMERFIELD_ICON_FILES ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${GLIMMERFIELD_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME glimmerfield.svg)

# The manual pages, compressed as Debian ships them (-n: no time stamp, the same bytes each
# build).
set(GLIMMERFIELD_MAN_PAGES "")
foreach(program glimmerfield glimmerfield-level glimmerfield-sounds)
  set(page ${GLIMMERFIELD_DIST_DIR}/${program}.6.gz)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GLIMMERFIELD_DIST_DIR}
    COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" ${CMAKE_SOURCE_DIR}/dist/${program}.6 ${page}
    DEPENDS ${CMAKE_SOURCE_DIR}/dist/${program}.6
    VERBATIM)
  list(APPEND GLIMMERFIELD_MAN_PAGES ${page})
endforeach()
install(FILES ${GLIMMERFIELD_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The store listing's picture, taken by the game itself at the size the metadata states.
set(GLIMMERFIELD_SCREENSHOT ${GLIMMERFIELD_DIST_DIR}/screenshots/start-menu.png)
set(SCREENSHOT_WIDTH 540)
set(SCREENSHOT_HEIGHT 960)
add_custom_command(OUTPUT ${GLIMMERFIELD_SCREENSHOT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GLIMMERFIELD_DIST_DIR}/screenshots
  COMMAND $<TARGET_FILE:glimmerfield> --window ${SCREENSHOT_WIDTH}x${SCREENSHOT_HEIGHT}
          --seed 1 --frames 30 --prefs ${GLIMMERFIELD_DIST_DIR}/screenshots/preferences.json
          --screenshot ${GLIMMERFIELD_SCREENSHOT}
  DEPENDS glimmerfield assets sounds
  COMMENT "Taking the store listing's screenshot"
  VERBATIM)

configure_file(${CMAKE_SOURCE_DIR}/dist/org.glimmerfield.Glimmerfield.metainfo.xml.in
               ${GLIMMERFIELD_DIST_DIR}/org.glimmerfield.Glimmerfield.metainfo.xml @ONLY)
install(FILES ${GLIMMERFIELD_DIST_DIR}/org.glimmerfield.Glimmerfield.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/dist/glimmerfield.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The licence files, and Debian's copyright and changelog, where each system looks for them.
set(GLIMMERFIELD_CHANGELOG ${GLIMMERFIELD_DIST_DIR}/changelog.gz)
add_custom_command(OUTPUT ${GLIMMERFIELD_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GLIMMERFIELD_DIST_DIR}
  COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" ${CMAKE_SOURCE_DIR}/dist/changelog
          ${GLIMMERFIELD_CHANGELOG}
  DEPENDS ${CMAKE_SOURCE_DIR}/dist/changelog
  VERBATIM)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/THIRD_PARTY.md
              ${CMAKE_SOURCE_DIR}/dist/copyright ${GLIMMERFIELD_CHANGELOG}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/glimmerfield)

add_custom_target(dist ALL
  DEPENDS ${GLIMMERFIELD_ICON_FILES} ${GLIMMERFIELD_MAN_PAGES} ${GLIMMERFIELD_SCREENSHOT}
          ${GLIMMERFIELD_CHANGELOG})

# The Debian package: cpack -G DEB in the build folder (a release build configured with
# CMAKE_INSTALL_BINDIR=games and GLIMMERFIELD_LINK_SYSTEM_FONTS=ON, as scripts/package.sh does) gives glimmerfield_<version>_<arch>.deb;
# its dependencies are read from the programs' shared libraries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glimmerfield)
set(CPACK_PACKAGE_VENDOR "The Glimmerfield developers")
set(CPACK_PACKAGE_CONTACT "The Glimmerfield developers <maintainers@glimmerfield.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "top-down action game for touch screens")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://glimmerfield.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(GLIMMERFIELD_LINK_SYSTEM_FONTS)
  # Added to what the shared libraries ask for.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
endif()
# The summary above is the first line; this is the long description under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Every run builds a fresh random meadow of square fields. Steer the hero with\n"
    "the on-screen joystick, collect every rainbow glass to arm the sword, defeat\n"
    "every enemy before the countdown runs out, then carry the bone the last enemy\n"
    "drops to the dog. Plays with a finger, a mouse, the keyboard or a gamepad.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
include(CPack)
