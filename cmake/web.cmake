# The web build: emscripten, with the libraries scripts/web-deps made from
# Debian's sources of the versions the native build links. Included from the
# top-level CMakeLists.txt when the toolchain is emscripten's (scripts/web).
#
#   SKIVO_WEB_DEPS  the prefix scripts/web-deps printed
#   SKIVO_WEB_DIR   the folder the served game goes to (build/web)

set(SKIVO_WEB_DEPS "" CACHE PATH "Prefix of the libraries built for the web (scripts/web-deps)")
set(SKIVO_WEB_DIR "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "Where the web game is written")
if(NOT SKIVO_WEB_DEPS OR NOT EXISTS "${SKIVO_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "SKIVO_WEB_DEPS must name the prefix scripts/web-deps built (scripts/web sets it)")
endif()
# Ours first: emscripten's own tree has an SDL2 package file that would fetch
# its "port" from the internet.
list(PREPEND CMAKE_FIND_ROOT_PATH "${SKIVO_WEB_DEPS}")
list(PREPEND CMAKE_PREFIX_PATH "${SKIVO_WEB_DEPS}")
set(SDL2_DIR "${SKIVO_WEB_DEPS}/lib/cmake/SDL2")

# The game throws and catches in a few places (a bad script line, a broken
# layout); emscripten leaves exceptions off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# WebAssembly's 128-bit vectors, which every current browser and node run:
# the compiler vectorises loops with them, and -msse2 lets the rasteriser's
# SSE2 path build on them as it does natively.
add_compile_options(-msimd128 -msse2)
# engine/core/coroutine.h takes the experimental header on purpose: it is the
# only one this library has.
add_compile_options(-Wno-deprecated-experimental-coroutine)

find_package(SDL2 REQUIRED CONFIG)
# SDL2_image decodes PNG with its own stb_image here, but its package file asks
# for libpng whenever PNG is on: an empty stand-in answers that.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)
find_package(SQLite3 REQUIRED)
set(SKIVO_SDL2 SDL2::SDL2-static)
set(SKIVO_SDL2_IMAGE SDL2_image::SDL2_image-static)
set(SKIVO_SDL2_TTF SDL2_ttf::SDL2_ttf-static)
# SDL2_mixer's package names only vorbisfile, which needs the two below it.
set(SKIVO_SDL2_MIXER SDL2_mixer::SDL2_mixer-static ${SKIVO_WEB_DEPS}/lib/libvorbisfile.a
  ${SKIVO_WEB_DEPS}/lib/libvorbis.a ${SKIVO_WEB_DEPS}/lib/libogg.a)
set(SKIVO_HTTP "")     # the browser makes the web requests
set(SKIVO_THREADS "")  # one thread: a plain page cannot host more

# The installed nlohmann-json header, seen through the prefix (web-deps links
# it there) so that no other system header comes along.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${SKIVO_WEB_DEPS}/include")

# The same font as the native build's, packed with the art.
find_file(SKIVO_WEB_FONT_SOURCE NAMES DejaVuSans-Bold.ttf DejaVuSans.ttf
  PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/TTF /usr/share/fonts
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT SKIVO_WEB_FONT_SOURCE)
  message(FATAL_ERROR "No DejaVu font found: install fonts-dejavu-core (scripts/setup does)")
endif()
get_filename_component(_skivo_font_name "${SKIVO_WEB_FONT_SOURCE}" NAME)

# Where the packed files sit in the game's file system.
set(SKIVO_GAME_ASSET_DIR /skivo/assets)
set(SKIVO_GAME_GENERATED_DIR /skivo/generated)
set(SKIVO_FONT_FILE /skivo/fonts/${_skivo_font_name})

# emcmake names node with a flag that newer node refuses; the build runs
# nothing with threads, so plain node runs its programs.
if(CMAKE_CROSSCOMPILING_EMULATOR MATCHES "--experimental-wasm-threads")
  list(REMOVE_ITEM CMAKE_CROSSCOMPILING_EMULATOR "--experimental-wasm-threads")
  set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CROSSCOMPILING_EMULATOR}" CACHE FILEPATH
    "Runs the programs built for node" FORCE)
endif()

# Programs the build runs under node (the sound synthesiser, the icon
# renderer) work on the real files and read their .wasm from beside them.
set(SKIVO_NODE_WASM ${PROJECT_SOURCE_DIR}/web/node_wasm.js)
function(skivo_node_tool target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
    "SHELL:--pre-js ${SKIVO_NODE_WASM}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${SKIVO_NODE_WASM})
  set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR ${CMAKE_CROSSCOMPILING_EMULATOR})
endfunction()
if(TARGET skivo_synth)
  skivo_node_tool(skivo_synth)
endif()

# The game: skivo.js, skivo.wasm and skivo.data (the art, the sounds and the
# font) in SKIVO_WEB_DIR. The files are packed apart from the link so that
# web/node_host_files.js comes first and tells the loader where they are.
function(skivo_web_game target)
  set(data ${SKIVO_WEB_DIR}/${target}.data)
  set(loader ${CMAKE_CURRENT_BINARY_DIR}/${target}.data.js)
  file(GLOB_RECURSE art CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
  list(FILTER art EXCLUDE REGEX "/README\\.md$")
  set(sounds "")
  foreach(f IN LISTS SKIVO_SOUND_FILES)
    file(RELATIVE_PATH rel ${SKIVO_GENERATED_ASSET_DIR} ${f})
    list(APPEND sounds ${f}@${SKIVO_GAME_GENERATED_DIR}/${rel})
  endforeach()
  add_custom_command(OUTPUT ${data} ${loader}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SKIVO_WEB_DIR}
    COMMAND python3 ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py ${data}
      --preload ${PROJECT_SOURCE_DIR}/assets@${SKIVO_GAME_ASSET_DIR}
                ${sounds}
                ${SKIVO_WEB_FONT_SOURCE}@${SKIVO_FONT_FILE}
      --exclude *README.md
      --js-output=${loader}
    DEPENDS ${art} ${SKIVO_SOUND_FILES} ${SKIVO_WEB_FONT_SOURCE}
    COMMENT "Packing the game's files into ${data}"
    VERBATIM)
  add_custom_target(${target}_data DEPENDS ${data} ${loader})
  add_dependencies(${target} ${target}_data)
  set(host_files ${PROJECT_SOURCE_DIR}/web/node_host_files.js)
  # SDL2's sound for the browser calls emscripten's functions named in
  # web/sdl_js_functions.txt from its own JavaScript; the link keeps them only
  # when asked (a file, as a "$" does not survive the build tool's quoting).
  set(sdl_js_functions ${PROJECT_SOURCE_DIR}/web/sdl_js_functions.txt)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${SKIVO_WEB_DIR}
    LINK_DEPENDS "${SKIVO_NODE_WASM};${host_files};${loader};${sdl_js_functions}")
  target_link_options(${target} PRIVATE
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${sdl_js_functions}
    -sALLOW_MEMORY_GROWTH=1
    -sFORCE_FILESYSTEM=1
    -sEXIT_RUNTIME=1
    -sENVIRONMENT=web,node
    -lnodefs.js
    "SHELL:--pre-js ${SKIVO_NODE_WASM}"
    "SHELL:--pre-js ${host_files}"
    "SHELL:--pre-js ${loader}")
endfunction()
