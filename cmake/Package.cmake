# `cpack -G DEB` in the build folder makes a Debian package of what cmake/Install.cmake installs.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME grabdash)
set(CPACK_PACKAGE_VENDOR "The Grab & Dash developers")
set(CPACK_PACKAGE_CONTACT "The Grab & Dash developers <team@grabdash.dev>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "A small 3D game for phone-shaped screens. In heist levels you are a hand:
drag to aim, let go to shoot a rope, and pull back every item on the
mission's list. In runner levels hold to run and freeze when the doll turns
round: whoever moves under red is shot.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
# Libraries from the binary's own links; the GL drivers are read at run time (the fonts are the content's own).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1-mesa-dri | libgl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)

# The metainfo's screenshots, made by the game itself: the demo bot plays a fresh game
# headless, taken in the first level (a heist) and the second (a runner).
#   cmake --build build/release --target screenshots   → build/release/packaging/screenshots/
set(GRABDASH_SHOTS ${CMAKE_BINARY_DIR}/packaging/screenshots)
add_custom_target(screenshots
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${GRABDASH_SHOTS}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GRABDASH_SHOTS}
    COMMAND ${CMAKE_COMMAND} -E env ALSOFT_DRIVERS=null $<TARGET_FILE:grabdash> --headless --autoplay --seed 1
            --data-dir ${GRABDASH_SHOTS}/data --run-for 23 --screenshot 7:${GRABDASH_SHOTS}/heist.png
            --screenshot 23:${GRABDASH_SHOTS}/runner.png
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${GRABDASH_SHOTS}/data
    DEPENDS grabdash
    VERBATIM)
