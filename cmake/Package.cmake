# The installed layout and the Debian package (`make package`, or `cpack -G DEB` in any build folder).
# The layout follows the Filesystem Hierarchy Standard for games: the program in games/, its content and
# fonts in share/games/skyway-stunts/ (where the program looks, relative to itself), a desktop entry,
# icons at the icon theme's sizes, AppStream metadata and a manual page in section 6.
if(ANDROID)
  return()
endif()

set(SKYWAY_APP_ID rid.idarozaridov.skywaystunts)  # app.packageId in content/settings.json
set(SKYWAY_DEVELOPER "Vovovuvovedu Games")
set(SKYWAY_MAINTAINER "${SKYWAY_DEVELOPER} <games@vovovuvovedu.example.com>" CACHE STRING "The package's maintainer")
set(SKYWAY_HOMEPAGE "https://vovovuvovedu.example.com/skyway-stunts/" CACHE STRING "The game's web page")
# Where the screenshots that `cmake --build . --target screenshots` takes are published.
set(SKYWAY_SCREENSHOT_URL "${SKYWAY_HOMEPAGE}screenshots/" CACHE STRING "Address of the published screenshots")
set(SKYWAY_PACKAGE_PREFIX /usr)
set(SKYWAY_INSTALLED_PROGRAM ${SKYWAY_PACKAGE_PREFIX}/games/skyway-stunts)
set(data share/games/skyway-stunts)
set(staged ${CMAKE_BINARY_DIR}/package)

configure_file(packaging/skyway-stunts.desktop.in ${staged}/${SKYWAY_APP_ID}.desktop @ONLY)
configure_file(packaging/metainfo.xml.in ${staged}/${SKYWAY_APP_ID}.metainfo.xml @ONLY)
# The fonts are the system's DejaVu (a dependency), linked from beside the content, relatively as
# Debian's policy asks for links inside /usr.
file(MAKE_DIRECTORY ${staged}/fonts)
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  file(CREATE_LINK ../../../fonts/truetype/dejavu/${font} ${staged}/fonts/${font} SYMBOLIC)
endforeach()

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Installing copies what is built; `make package` builds what it needs first. So cpack in a build
# folder the suite has just built does not start a second build.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

install(TARGETS skyway-stunts RUNTIME DESTINATION games)
# A stripped install (the package's) also drops the compiler's notes, as Debian's own packages do.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND objcopy --remove-section=.comment --remove-section=.note
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/skyway-stunts\" COMMAND_ERROR_IS_FATAL ANY)
  endif()
")
install(DIRECTORY content/ DESTINATION ${data} PATTERN README.md EXCLUDE)
install(DIRECTORY ${staged}/fonts DESTINATION ${data})
install(PROGRAMS tools/reminders/install-timer.sh DESTINATION ${data}/reminders)
install(FILES tools/reminders/skyway-stunts-reminders.service tools/reminders/skyway-stunts-reminders.timer
        DESTINATION ${data}/reminders)
install(FILES ${staged}/${SKYWAY_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${staged}/${SKYWAY_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES packaging/copyright DESTINATION share/doc/skyway-stunts)

# Drawn and written at install time from the programs being installed: the icons by the game's own
# icon code, the manual page from the program's --help and --version.
install(CODE "
  file(REMOVE_RECURSE \"${staged}/icons\")
  execute_process(COMMAND \"$<TARGET_FILE:app-icon>\" \"${staged}/icons\" ${SKYWAY_APP_ID} COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND help2man --no-info --section 6 --name \"stunt driving over an elevated track\"
                          --include \"${PROJECT_SOURCE_DIR}/packaging/skyway-stunts.h2m\"
                          --output \"${staged}/skyway-stunts.6\" \"$<TARGET_FILE:skyway-stunts>\"
                  COMMAND_ERROR_IS_FATAL ANY)
  foreach(page skyway-stunts.6 changelog)
    if(page STREQUAL changelog)
      set(from \"${PROJECT_SOURCE_DIR}/packaging/changelog\")
    else()
      set(from \"${staged}/\${page}\")
    endif()
    execute_process(COMMAND gzip -9n -c \"\${from}\" OUTPUT_FILE \"${staged}/\${page}.gz\" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
")
install(DIRECTORY ${staged}/icons/ DESTINATION share/icons/hicolor)
install(FILES ${staged}/skyway-stunts.6.gz DESTINATION share/man/man6)
install(FILES ${staged}/changelog.gz DESTINATION share/doc/skyway-stunts)

# Two screenshots of the game for the AppStream metadata, drawn off screen (no display needed): the
# autopilot driving over the sea and through the canyon.
set(shoot ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy $<TARGET_FILE:skyway-stunts>
    --autopilot --offline)
add_custom_target(screenshots
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${staged}/screenshot-data
  COMMAND ${CMAKE_COMMAND} -E make_directory ${staged}/screenshots
  COMMAND ${shoot} --level 2 --car 0 --quit-after 17 --data-dir ${staged}/screenshot-data/sea
          --screenshot ${staged}/screenshots/sea.png
  COMMAND ${shoot} --level 4 --car 3 --quit-after 14 --data-dir ${staged}/screenshot-data/canyon
          --screenshot ${staged}/screenshots/canyon.png
  DEPENDS skyway-stunts
  COMMENT "Taking the screenshots for the AppStream metadata")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME skyway-stunts)
set(CPACK_PACKAGE_VENDOR ${SKYWAY_DEVELOPER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "stunt driving over an elevated obstacle track")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Skyway Stunts is a 3D stunt-driving game: pick a car, pick a level and drive
a track raised above the sea and the canyons to the finish, over ramps and
narrow bridges and past moving obstacles, collecting the stars on the way.
Coins earned buy faster cars.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${SKYWAY_PACKAGE_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # skyway-stunts_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SKYWAY_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${SKYWAY_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the program links, as dpkg-shlibdeps finds them in the binary; then what it
# loads at run time: a GL driver and the fonts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libgl1-mesa-dri | libgl1-amber-dri")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libegl1, libnotify-bin")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
