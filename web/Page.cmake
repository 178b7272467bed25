# The browser page of the game: tm_web_page(TARGET) makes TARGET (the game's sources, linked
# for the web) into build-web/page/: index.html (web/index.html, the page's own shell),
# index.js, index.wasm, index.data (the assets and the font), the manifest and its icons, and
# sw.js, the service worker listing every file.
set(TM_WEB_PAGE_SOURCE ${CMAKE_CURRENT_LIST_DIR})
# The font the desktop finds through fontconfig; in the data at the first path Font tries.
set(TM_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)

function(tm_web_page target)
  set(page ${CMAKE_BINARY_DIR}/page)
  if(NOT EXISTS ${TM_WEB_FONT})
    message(FATAL_ERROR "${TM_WEB_FONT} is missing: run scripts/install-deps --web")
  endif()
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${page})
  target_link_options(${target} PRIVATE -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
                      "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
                      "SHELL:--preload-file ${TM_WEB_FONT}@${TM_WEB_FONT}")
  set(files index.html manifest.webmanifest icon-192.png icon-512.png)
  set(copies "")
  foreach(f ${files})
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TM_WEB_PAGE_SOURCE}/${f} ${page}/${f})
  endforeach()
  add_custom_command(TARGET ${target} POST_BUILD ${copies}
                     COMMAND ${CMAKE_COMMAND} -DPAGE=${page} -DTEMPLATE=${TM_WEB_PAGE_SOURCE}/sw.js.in
                             -P ${TM_WEB_PAGE_SOURCE}/ServiceWorker.cmake
                     COMMENT "The page's files and its service worker")
  # The page's files are inputs of the link, so changing one rebuilds the page.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${TM_WEB_PAGE_SOURCE}/index.html
               ${TM_WEB_PAGE_SOURCE}/sw.js.in ${TM_WEB_PAGE_SOURCE}/manifest.webmanifest)
endfunction()
