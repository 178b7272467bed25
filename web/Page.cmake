# The browser page of the game: tm_web_page(TARGET) makes TARGET (the game's sources, linked
# for the web) into build-web/page/: index.html (web/index.html, the page's own shell),
# index.js, index.wasm, index.data (the assets and the font), the manifest and its icons, and
# sw.js, the service worker listing every file.
set(TM_WEB_PAGE_SOURCE ${CMAKE_CURRENT_LIST_DIR})
# The font the desktop finds through fontconfig; in the data at the first path Font tries,
# cut down to the characters Font bakes (its code ranges) without hinting, which stb_truetype
# does not read: 709 KB become 75 KB, and the atlas comes out the same to the byte.
set(TM_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(TM_WEB_FONT_CHARACTERS
    "U+0020-007E,U+00A0-024F,U+0370-03FF,U+0400-04FF,U+2010-2037,U+20AC,U+2190-2193,U+2605-2606,U+2665,U+2713-2715")
find_program(TM_PYFTSUBSET pyftsubset)

function(tm_web_page target)
  set(page ${CMAKE_BINARY_DIR}/page)
  if(NOT EXISTS ${TM_WEB_FONT} OR NOT TM_PYFTSUBSET)
    message(FATAL_ERROR "${TM_WEB_FONT} or pyftsubset is missing: run scripts/install-deps --web")
  endif()
  set(font ${CMAKE_BINARY_DIR}/font/DejaVuSans-Bold.ttf)
  add_custom_command(OUTPUT ${font}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/font
                     COMMAND ${TM_PYFTSUBSET} ${TM_WEB_FONT} --unicodes=${TM_WEB_FONT_CHARACTERS} --no-hinting
                             --notdef-outline --output-file=${font}
                     DEPENDS ${TM_WEB_FONT} COMMENT "The font's characters for the page")
  add_custom_target(${target}_font DEPENDS ${font})
  add_dependencies(${target} ${target}_font)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${page})
  target_link_options(${target} PRIVATE -sENVIRONMENT=web
                      "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
                      "SHELL:--preload-file ${font}@${TM_WEB_FONT}")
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
