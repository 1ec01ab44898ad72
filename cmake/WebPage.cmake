# The game as a web page (make web), included by app/CMakeLists.txt in the emscripten build:
# skyway-stunts.js and .wasm, the content and the two DejaVu fonts packed into skyway-stunts.data,
# and the page itself, index.html, beside them. WebGL 2 is OpenGL ES 3.0; no threads.
set(SKYWAY_FONTS_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "Folder of DejaVuSans.ttf and DejaVuSans-Bold.ttf")
add_executable(skyway-stunts main.cpp web/PageLoop.cpp)

set(page_fonts ${CMAKE_BINARY_DIR}/page-fonts)
file(MAKE_DIRECTORY ${page_fonts})
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  configure_file(${SKYWAY_FONTS_DIR}/${font} ${page_fonts}/${font} COPYONLY)
endforeach()
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)

file(WRITE ${CMAKE_BINARY_DIR}/page-js-helpers.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set(page_js ${CMAKE_CURRENT_SOURCE_DIR}/web/page.js)
file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
target_link_options(skyway-stunts PRIVATE
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sFETCH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  # emscripten 3.1.6 names these from its socket calls (SDL links them) but keeps them only when asked.
  -sEXPORTED_FUNCTIONS=_main,_htons,_ntohs
  # SDL's browser audio calls these JavaScript helpers of emscripten's, which are kept only when named
  # (in a file: their names start with a dollar sign, which the shell would take).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/page-js-helpers.json"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${page_fonts}@/content/fonts"
  "SHELL:--pre-js ${page_js}")
set_target_properties(skyway-stunts PROPERTIES SUFFIX ".js" LINK_DEPENDS "${page_js};${content_files}")
