# The WebAssembly build, configured with emcmake (scripts/web.sh): the program as
# velmora.js and velmora.wasm with its assets packed in velmora.data, shown by the page
# in web/. Only emscripten's own C/C++ and JavaScript libraries are used, never its
# ports (no -sUSE_* option): nothing is downloaded. With VELMORA_WEB_THREADS (a build
# folder of its own) the same program is velmora-mt.js, drawing on threads.

# nlohmann-json is header-only. Its folder alone is copied onto the include path: the
# system's include folder holds the host's C library, which must not be seen here.
set(VELMORA_JSON_INCLUDE_DIR "/usr/include" CACHE PATH "Folder holding nlohmann/json.hpp")
if(NOT EXISTS "${VELMORA_JSON_INCLUDE_DIR}/nlohmann/json.hpp")
  message(FATAL_ERROR "nlohmann/json.hpp not found in ${VELMORA_JSON_INCLUDE_DIR} (Debian: nlohmann-json3-dev)")
endif()
file(COPY "${VELMORA_JSON_INCLUDE_DIR}/nlohmann" DESTINATION "${CMAKE_BINARY_DIR}/json-include")
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE "${CMAKE_BINARY_DIR}/json-include")
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

# WebAssembly's 128-bit vectors (every current browser has them): the canvas's pixel
# loops are vectorised as they are natively.
add_compile_options(-msimd128)

# The threaded build (a build folder of its own, scripts/web.sh): every object with
# -pthread, so the canvas draws its bands on workers where the page is cross-origin
# isolated. Its programs take the suffix -mt; their asset package is the same bytes
# as the single-threaded one's, and the page loads one copy for both.
option(VELMORA_WEB_THREADS "Build the web programs with threads (-pthread)" OFF)
set(VELMORA_WEB_SUFFIX "")
set(VELMORA_WEB_LINK_OPTIONS -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web)
if(VELMORA_WEB_THREADS)
  add_compile_options(-pthread)
  set(VELMORA_WEB_SUFFIX "-mt")
  # Every canvas has three helpers, and two canvases can be alive at once (the page's,
  # and a script's run on its own host): the workers for all six are made before main
  # runs, since a worker made later starts only once the main thread yields, which a
  # frame waiting for its bands never does. The memory starts large enough for a
  # phone's frames, so it seldom grows: growing shared memory makes every view of it
  # in JavaScript stale until checked again.
  set(VELMORA_WEB_LINK_OPTIONS -pthread -sPTHREAD_POOL_SIZE=6 -sINITIAL_MEMORY=134217728 -sALLOW_MEMORY_GROWTH=1
      -sENVIRONMENT=web,worker)
endif()

# The assets are packed under /assets; the program, which runs in the folder /, finds
# them there as "assets". The fonts are the cut-down ones (scripts/subset-fonts.sh);
# their full sources stay out. The image sheets' pictures are left out: each comes in
# three sizes of which a device draws one, so the page fetches only that one beside the
# package and writes it into the same folder before the program starts.

# Link options of a program that runs in a page with the assets packed beside it; with
# WITH_PICTURES (a page that fetches nothing more) the pictures are packed too.
function(velmora_web_program target)
  set(pictures "SHELL:--exclude-file *.png")
  if("WITH_PICTURES" IN_LIST ARGN)
    set(pictures "")
  endif()
  set(assets "${CMAKE_SOURCE_DIR}/assets")
  file(GLOB_RECURSE packed CONFIGURE_DEPENDS "${assets}/fonts/*.otf" "${assets}/images/*.png" "${assets}/images/*.json"
       "${assets}/languages/*" "${assets}/themes/*" "${assets}/config.json")
  target_link_options(${target} PRIVATE
    ${VELMORA_WEB_LINK_OPTIONS} -sFORCE_FILESYSTEM=1
    "--js-library=${CMAKE_SOURCE_DIR}/src/stage/web/web_library.js"
    "SHELL:--preload-file ${assets}/fonts@/assets/fonts"
    "SHELL:--exclude-file ${assets}/fonts/src"
    "SHELL:--preload-file ${assets}/images@/assets/images"
    "SHELL:--exclude-file ${assets}/images/src"
    ${pictures}
    "SHELL:--exclude-file *.md"
    "SHELL:--preload-file ${assets}/languages@/assets/languages"
    "SHELL:--preload-file ${assets}/themes@/assets/themes"
    "SHELL:--preload-file ${assets}/config.json@/assets/config.json")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${packed} "${CMAKE_SOURCE_DIR}/src/stage/web/web_library.js")
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}"
                        OUTPUT_NAME "${target}${VELMORA_WEB_SUFFIX}")
endfunction()
