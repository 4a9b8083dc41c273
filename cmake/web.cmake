# The web build (cmake --preset web, or scripts/build-web): the same engine, game and
# content as a page for a phone's browser. The libraries are built once per machine by
# scripts/web-deps, which links build/web-deps to them; the desktop's platform parts
# (engine/platform/desktop and a few files of its own) give way to those of
# engine/platform/web and app/web.
set(WEB_DEPS_DIR ${CMAKE_SOURCE_DIR}/build/web-deps)
set(WEB_PREFIX ${WEB_DEPS_DIR}/prefix)
if(NOT EXISTS ${WEB_DEPS_DIR}/done-1)
    execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/web-deps RESULT_VARIABLE webDepsFailed)
    if(webDepsFailed)
        message(FATAL_ERROR "scripts/web-deps could not build the web libraries (its output above says where it stopped)")
    endif()
endif()

# Exceptions carry the bad-input errors, as on the desktop. The coroutine traits live in
# std::experimental in this libc++ (see include/coroutine), which clang notes each time.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

function(web_library name)
    add_library(web::${name} STATIC IMPORTED)
    set_target_properties(web::${name} PROPERTIES IMPORTED_LOCATION ${WEB_PREFIX}/lib/lib${name}.a)
endfunction()
foreach(lib BulletDynamics BulletCollision LinearMath SDL2 freetype sndfile sqlite3)
    web_library(${lib})
endforeach()

set(GRABDASH_WARNINGS -Wall -Wextra)
set(WEB_DIR ${CMAKE_SOURCE_DIR}/engine/platform/web)

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/*.cpp)
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "/engine/platform/desktop/")
list(REMOVE_ITEM ENGINE_SOURCES ${CMAKE_SOURCE_DIR}/engine/render/FullscreenSwitch.cpp
     ${CMAKE_SOURCE_DIR}/engine/render/WindowManager.cpp
     ${CMAKE_SOURCE_DIR}/engine/render/ImagePng.cpp ${CMAKE_SOURCE_DIR}/engine/services/Browser.cpp)
# Object libraries: every component's self-registration reaches the program.
add_library(engine OBJECT ${ENGINE_SOURCES})
# The GL stand-in comes before everything else (see include/epoxy/gl.h there).
target_include_directories(engine BEFORE PUBLIC ${WEB_DIR}/include)
target_include_directories(engine PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(engine SYSTEM PUBLIC ${WEB_PREFIX}/include ${WEB_PREFIX}/include/bullet
    ${WEB_PREFIX}/include/SDL2 ${WEB_PREFIX}/include/freetype2 ${WEB_PREFIX}/include/stb)
target_compile_options(engine PRIVATE ${GRABDASH_WARNINGS})
target_compile_definitions(engine PUBLIC GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL GRABDASH_SOURCE_DIR="/")
target_link_libraries(engine PUBLIC web::BulletDynamics web::BulletCollision web::LinearMath web::SDL2
    web::freetype web::sndfile web::sqlite3)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.cpp)
add_library(game OBJECT ${GAME_SOURCES})
target_compile_options(game PRIVATE ${GRABDASH_WARNINGS})
target_link_libraries(game PUBLIC engine)

file(GLOB APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/*.cpp ${CMAKE_SOURCE_DIR}/app/web/*.cpp)
list(REMOVE_ITEM APP_SOURCES ${CMAKE_SOURCE_DIR}/app/main.cpp ${CMAKE_SOURCE_DIR}/app/GameApp.cpp)
add_executable(grabdash ${APP_SOURCES})
set_target_properties(grabdash PROPERTIES SUFFIX ".js")
target_compile_options(grabdash PRIVATE ${GRABDASH_WARNINGS})
target_compile_definitions(grabdash PRIVATE GRABDASH_VERSION="${PROJECT_VERSION}")
target_link_libraries(grabdash PRIVATE game engine)
target_link_options(grabdash PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sFORCE_FILESYSTEM=1 -lidbfs.js -lopenal
    -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sINVOKE_RUN=1
    "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_grabdash_state,_grabdash_centre,_grabdash_flush,_grabdash_stop_saving,_grabdash_set_paused,_grabdash_back"
    "-sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,stringToUTF8,lengthBytesUTF8")

# The page and the packed content, beside grabdash.js and grabdash.wasm.
file(GLOB_RECURSE CONTENT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/grabdash.data ${CMAKE_BINARY_DIR}/grabdash-data.js
    COMMAND ${CMAKE_SOURCE_DIR}/cmake/web/pack-content ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}
    DEPENDS ${CONTENT_FILES} ${CMAKE_SOURCE_DIR}/cmake/web/pack-content
    COMMENT "Packing the content" VERBATIM)
file(GLOB PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/page/*)
set(PAGE_OUTPUTS)
foreach(f ${PAGE_FILES})
    get_filename_component(n ${f} NAME)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${n} COMMAND ${CMAKE_COMMAND} -E copy ${f} ${CMAKE_BINARY_DIR}/${n}
        DEPENDS ${f} VERBATIM)
    list(APPEND PAGE_OUTPUTS ${CMAKE_BINARY_DIR}/${n})
endforeach()
# The page's and the home screen's icon is the game's own, drawn by tools/make_icons.
foreach(size 64 256 512)
    set(icon ${CMAKE_BINARY_DIR}/icon-${size}.png)
    add_custom_command(OUTPUT ${icon}
        COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/content/icons/grabdash-${size}.png ${icon}
        DEPENDS ${CMAKE_SOURCE_DIR}/content/icons/grabdash-${size}.png VERBATIM)
    list(APPEND PAGE_OUTPUTS ${icon})
endforeach()
add_custom_target(web_page ALL DEPENDS ${CMAKE_BINARY_DIR}/grabdash.data ${PAGE_OUTPUTS})

# The service worker keeps this build's files for offline play; its version is their hash.
set(WORKER_FILES grabdash.js grabdash.wasm grabdash.data grabdash-data.js)
foreach(f ${PAGE_OUTPUTS})
    get_filename_component(n ${f} NAME)
    list(APPEND WORKER_FILES ${n})
endforeach()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/sw.js
    COMMAND ${CMAKE_SOURCE_DIR}/cmake/web/make-worker ${CMAKE_SOURCE_DIR}/cmake/web/sw.js ${CMAKE_BINARY_DIR}
        ${WORKER_FILES}
    DEPENDS grabdash web_page ${CMAKE_SOURCE_DIR}/cmake/web/sw.js ${CMAKE_SOURCE_DIR}/cmake/web/make-worker
        ${CMAKE_BINARY_DIR}/grabdash.data ${PAGE_OUTPUTS} $<TARGET_FILE:grabdash>
    COMMENT "Writing the service worker" VERBATIM)
add_custom_target(web_worker ALL DEPENDS ${CMAKE_BINARY_DIR}/sw.js)
