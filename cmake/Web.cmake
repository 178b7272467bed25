# The browser build (emcmake cmake -B build-web, as scripts/web does): the engine's libraries
# come from Debian's source packages, built with emcc by scripts/web-deps into a cache outside
# the build folder, and the header-only ones from Debian's -dev packages.
set(TM_WEB_LIBS "" CACHE STRING "Install prefixes of the emcc builds of SDL2, SDL2_mixer, Bullet and Recast")
if(NOT TM_WEB_LIBS)
  message(FATAL_ERROR "TM_WEB_LIBS is empty: configure the browser build through scripts/web")
endif()

# emcc's toolchain file searches only its own sysroot; these libraries live elsewhere.
function(tm_web_find var kind name)
  cmake_parse_arguments(F "" "" "SUFFIXES" ${ARGN})
  if(kind STREQUAL "header")
    find_path(${var} ${name} PATHS ${TM_WEB_LIBS} PATH_SUFFIXES ${F_SUFFIXES} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  else()
    find_library(${var} ${name} PATHS ${TM_WEB_LIBS} PATH_SUFFIXES lib NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  endif()
endfunction()

# tm_web_target(NAME [SYSTEM] INCLUDE dir LIBS files...): the library under the name the desktop
# build imports it by. SDL's folder is a plain one (-I), so it comes before emcc's own SDL
# headers; the others are system folders, whose warnings are not ours.
function(tm_web_target name)
  cmake_parse_arguments(T "SYSTEM" "" "INCLUDE;LIBS" ${ARGN})
  string(MAKE_C_IDENTIFIER "tm_web_${name}" impl)
  add_library(${impl} INTERFACE)
  if(T_SYSTEM)
    target_include_directories(${impl} SYSTEM INTERFACE ${T_INCLUDE})
  else()
    target_include_directories(${impl} INTERFACE ${T_INCLUDE})
  endif()
  target_link_libraries(${impl} INTERFACE ${T_LIBS})
  add_library(${name} ALIAS ${impl})
endfunction()

tm_web_find(TM_WEB_SDL2_INCLUDE header SDL.h SUFFIXES include/SDL2)
tm_web_find(TM_WEB_SDL2_LIB lib SDL2)
tm_web_find(TM_WEB_MIXER_INCLUDE header SDL_mixer.h SUFFIXES include/SDL2)
tm_web_find(TM_WEB_MIXER_LIB lib SDL2_mixer)
tm_web_find(TM_WEB_BULLET_INCLUDE header btBulletDynamicsCommon.h SUFFIXES include/bullet)
foreach(lib BulletDynamics BulletCollision LinearMath)
  tm_web_find(TM_WEB_${lib}_LIB lib ${lib})
endforeach()
tm_web_find(RECAST_INCLUDE header Recast.h SUFFIXES include/recastnavigation)
tm_web_find(RECAST_LIB lib Recast)
tm_web_find(DETOUR_LIB lib Detour)

tm_web_target(SDL2::SDL2 INCLUDE ${TM_WEB_SDL2_INCLUDE} LIBS ${TM_WEB_SDL2_LIB})
tm_web_target(PkgConfig::SDL2_MIXER INCLUDE ${TM_WEB_MIXER_INCLUDE} ${TM_WEB_SDL2_INCLUDE} LIBS ${TM_WEB_MIXER_LIB} ${TM_WEB_SDL2_LIB})
tm_web_target(PkgConfig::BULLET SYSTEM INCLUDE ${TM_WEB_BULLET_INCLUDE}
              LIBS ${TM_WEB_BulletDynamics_LIB} ${TM_WEB_BulletCollision_LIB} ${TM_WEB_LinearMath_LIB})
# WebGL 2 comes with emcc's GL library; the font ships in the web data instead of fontconfig.
tm_web_target(PkgConfig::EPOXY)
tm_web_target(PkgConfig::FONTCONFIG)

# Header-only libraries from Debian's -dev packages. Their folders are linked into the build
# tree one by one: /usr/include itself holds the host's C library, which must stay out.
set(TM_WEB_HEADERS ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${TM_WEB_HEADERS})
foreach(dir nlohmann glm stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps --web")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${TM_WEB_HEADERS}/${dir} SYMBOLIC)
endforeach()
tm_web_target(nlohmann_json::nlohmann_json SYSTEM INCLUDE ${TM_WEB_HEADERS})
tm_web_target(glm::glm SYSTEM INCLUDE ${TM_WEB_HEADERS})
set(STB_INCLUDE ${TM_WEB_HEADERS}/stb)
# Debian's libstb is a host library; the browser build compiles the implementations itself.
add_library(stb STATIC ${CMAKE_SOURCE_DIR}/cmake/web/stb.c)
target_include_directories(stb SYSTEM PUBLIC ${TM_WEB_HEADERS})

# Exceptions are part of the game's error handling (content errors stop start-up with their
# message), so they are caught: with wasm's own exception instructions, not JS trampolines.
add_compile_options(-fwasm-exceptions)
# clang 14 warns that the experimental coroutine header (the only one libc++ 13 has) is going.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
# The renderer is the same in every program (the node one links it without using it): WebGL 2.
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
# SDL's emscripten code needs runtime helpers that emcc links only on request.
add_link_options("SHELL:--js-library ${CMAKE_SOURCE_DIR}/cmake/web/sdl-runtime.js")
