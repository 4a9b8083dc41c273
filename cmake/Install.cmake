# What `cmake --install` puts where. The installed game finds its content in
# ../share/grabdash beside its executable.

install(TARGETS grabdash RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Debian's own prefixes keep games in games/ (/usr/games, /usr/local/games, both on its
# PATH); a prefix of one's own (~/.local, /opt/grabdash) keeps every command in bin/. The
# prefix is known only when installing (cmake --install --prefix, cpack).
install(CODE "set(bindir ${CMAKE_INSTALL_BINDIR})")
install(CODE [[
    if(CMAKE_INSTALL_PREFIX MATCHES "^/usr(/local)?/*$")
        set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
        file(MAKE_DIRECTORY "${root}/games")
        file(RENAME "${root}/${bindir}/grabdash" "${root}/games/grabdash")
        # A staged install (a package) keeps no empty bin/; a system's own stays.
        file(GLOB left "${root}/${bindir}/*")
        if(NOT left AND DEFINED ENV{DESTDIR})
            file(REMOVE_RECURSE "${root}/${bindir}")
        endif()
    endif()
]])
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/grabdash)

# The changelog's first entry is this release: its version must be the project's, and its
# date is the one the manual page and the metainfo give.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog changelog_lines)
list(GET changelog_lines 0 changelog_head)
if(NOT changelog_head MATCHES "^grabdash \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog, line 1: its first entry must be version ${PROJECT_VERSION}, "
                        "the project's (it reads \"${changelog_head}\")")
endif()
foreach(line IN LISTS changelog_lines)
    if(line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
        set(day ${CMAKE_MATCH_1})
        set(year ${CMAKE_MATCH_3})
        set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
        list(FIND months ${CMAKE_MATCH_2} month)
        break()
    endif()
endforeach()
if(NOT DEFINED year OR month LESS 0)
    message(FATAL_ERROR "packaging/changelog: the first entry has no trailer line with a date such as "
                        "\" -- Name <mail>  Thu, 24 Dec 2026 00:00:00 +0000\"")
endif()
math(EXPR month "${month} + 1")
if(month LESS 10)
    set(month 0${month})
endif()
set(GRABDASH_RELEASE_DATE ${year}-${month}-${day})

set(GRABDASH_APP_ID dev.grabdash.GrabDash)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/grabdash.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${GRABDASH_APP_ID}.desktop)

configure_file(${CMAKE_SOURCE_DIR}/packaging/grabdash.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${GRABDASH_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${GRABDASH_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Icons are drawn by tools/make_icons into content/icons (scripts/make-icons).
foreach(size 16 24 32 48 64 128 256 512)
    install(FILES ${CMAKE_SOURCE_DIR}/content/icons/grabdash-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME grabdash.png)
endforeach()

# Debian wants the manual page and the changelog compressed, without time stamps.
configure_file(${CMAKE_SOURCE_DIR}/packaging/grabdash.6.in ${CMAKE_BINARY_DIR}/packaging/grabdash.6 @ONLY)
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/grabdash.6.gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    COMMAND ${GZIP} -9nc ${CMAKE_BINARY_DIR}/packaging/grabdash.6 > ${CMAKE_BINARY_DIR}/packaging/grabdash.6.gz
    COMMAND ${GZIP} -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    DEPENDS ${CMAKE_BINARY_DIR}/packaging/grabdash.6 ${CMAKE_SOURCE_DIR}/packaging/changelog
    VERBATIM)
add_custom_target(packaging_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/grabdash.6.gz
                                             ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/grabdash.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/grabdash)
