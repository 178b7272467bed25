# The browser build's programs, made from the same sources as the desktop's tumblemates
# (included by src/app/CMakeLists.txt, where `app_sources` is known).

# tumblemates.js + .wasm: the game for node (scripts/web --node). It sees the real file
# system (NODERAWFS), so the assets, --data-dir and the navigation cache are the same paths as
# for the desktop program, and its exit status is the game's.
set_target_properties(tumblemates PROPERTIES SUFFIX ".js")
target_link_options(tumblemates PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
                    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/cmake/web/node-env.js")
set_property(TARGET tumblemates APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/web/node-env.js)
# build-web/tumblemates-node runs it like the desktop program, with the desktop's data folder
# (SDL's own choice under emscripten, /libsdl, would be at the root of the real file system).
# emscripten 3.1.6 loads the wasm with fetch() when there is one, which node 18+ has but
# cannot use on a file path.
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/tumblemates-node
     CONTENT "#!/bin/sh
: \"\${TUMBLEMATES_DATA_DIR:=\${XDG_DATA_HOME:-\$HOME/.local/share}/Tumblemates/Tumblemates}\"
export TUMBLEMATES_DATA_DIR
exec node --no-experimental-fetch \"$<TARGET_FILE:tumblemates>\" \"$@\"
"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The page: the same program for the browser's frame callback, its progress in IndexedDB
# (cmake/web/storage.js).
add_executable(tumblemates_page ${app_sources})
target_link_libraries(tumblemates_page PRIVATE tm_app_cli tm_app_game)
target_link_options(tumblemates_page PRIVATE -lidbfs.js "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/cmake/web/storage.js")
set_property(TARGET tumblemates_page APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/web/storage.js)

# ---------------------------------------------------------------------------------------------
# The page's own files and link flags (shell, WebGL, data, font, manifest, service worker):
# web/Page.cmake. The game finds its assets at /assets in the page's data.
include(${CMAKE_SOURCE_DIR}/web/Page.cmake)
tm_web_page(tumblemates_page)
# ---------------------------------------------------------------------------------------------
