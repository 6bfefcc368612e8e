# The browser build (emscripten): finds the libraries scripts/web.sh built from Debian's sources
# in GLIMMERFIELD_WEB_PREFIX, and says how the game and the tools are linked. Included by the
# top-level CMakeLists.txt in place of its desktop find_package calls.

set(GLIMMERFIELD_WEB_PREFIX "" CACHE PATH "Where scripts/web.sh installed the browser libraries")
if(NOT GLIMMERFIELD_WEB_PREFIX OR NOT EXISTS "${GLIMMERFIELD_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "The browser build needs the libraries scripts/web.sh builds; "
                      "run scripts/web.sh (GLIMMERFIELD_WEB_PREFIX='${GLIMMERFIELD_WEB_PREFIX}')")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${GLIMMERFIELD_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${GLIMMERFIELD_WEB_PREFIX}")

find_package(SDL2 REQUIRED CONFIG)
# SDL_image reads PNG with its own stb_image here; its package file asks for libpng all the same.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)
find_package(ZLIB REQUIRED)
# Static builds of the SDL family export only their "-static" targets.
foreach(sdl_target SDL2 SDL2_image SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${sdl_target}::${sdl_target})
    add_library(${sdl_target}::${sdl_target} ALIAS ${sdl_target}::${sdl_target}-static)
  endif()
endforeach()

# nlohmann/json is headers only: Debian's copy of them, without the rest of /usr/include (which
# would shadow emscripten's C library).
find_path(GLIMMERFIELD_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
          NO_DEFAULT_PATH REQUIRED)
set(json_copy "${CMAKE_BINARY_DIR}/json-include")
file(COPY "${GLIMMERFIELD_JSON_INCLUDE}/nlohmann" DESTINATION "${json_copy}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${json_copy}")

# No X server in a browser.
add_library(X11::X11 INTERFACE IMPORTED)

# The parts of C++20 this emscripten's libc++ lacks (src/compat), ahead of the library's own
# headers; coroutines resume one another through tail calls.
add_compile_options(-isystem "${CMAKE_SOURCE_DIR}/src/compat" -mtail-call)
add_link_options(-mtail-call -sALLOW_MEMORY_GROWTH=1)

# A tool runs under node with the real file system (the level tool, the sound renderer the
# build runs itself). Its code is compiled as it loads: this emscripten would fetch it through
# node's fetch, which takes no file paths.
# It sees the environment it was started with, as a native tool does.
set(GLIMMERFIELD_WEB_TOOL_JS "${CMAKE_BINARY_DIR}/web-tool-environment.js")
file(WRITE "${GLIMMERFIELD_WEB_TOOL_JS}"
     "// Made by cmake/Web.cmake: the tool sees the environment node was started with.\n"
     "Module['preRun'] = [].concat(Module['preRun'] || [], [function () {\n"
     "  Object.assign(ENV, process.env);\n"
     "}]);\n")
function(glimmerfield_web_tool target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node
                      -sWASM_ASYNC_COMPILATION=0 "SHELL:--pre-js ${GLIMMERFIELD_WEB_TOOL_JS}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${GLIMMERFIELD_WEB_TOOL_JS}")
endfunction()

# The game: the page in web/, the assets packed into glimmerfield.data, preferences kept in
# IndexedDB.
function(glimmerfield_web_game target asset_dir)
  set(site "${CMAKE_BINARY_DIR}/site")
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${site}")

  # The fonts cut down to the letters the game can show (Latin, punctuation, arrows, maths and
  # shapes), a tenth of their size, for a smaller download; drawn glyphs are the same.
  find_program(GLIMMERFIELD_FONT_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH
               NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(font_dir "${CMAKE_BINARY_DIR}/web-fonts")
  set(letters "U+0020-007E,U+00A0-024F,U+2000-206F,U+20AC,U+2190-21FF,U+2200-22FF,U+25A0-25FF")
  set(fonts "")
  foreach(font ${GLIMMERFIELD_FONT_REGULAR} ${GLIMMERFIELD_FONT_BOLD})
    get_filename_component(font_name ${font} NAME)
    add_custom_command(OUTPUT "${font_dir}/${font_name}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${font_dir}"
      COMMAND ${GLIMMERFIELD_FONT_PYTHON} -m fontTools.subset ${font} --unicodes=${letters}
              --layout-features=* --output-file=${font_dir}/${font_name}
      DEPENDS ${font}
      COMMENT "Cutting down ${font_name}"
      VERBATIM)
    list(APPEND fonts "${font_dir}/${font_name}")
  endforeach()
  add_custom_target(${target}-fonts DEPENDS ${fonts})
  add_dependencies(${target} ${target}-fonts)

  # Everything the game reads but the notes, the sound recipes and the whole fonts, in /assets
  # (beside the program, which the browser places at /); the build's own path for it leads
  # there too, for code that reads the path the build was given.
  set(link_js "${CMAKE_BINARY_DIR}/web-assets-link.js")
  get_filename_component(asset_parent "${asset_dir}" DIRECTORY)
  file(WRITE "${link_js}"
       "// Made by cmake/Web.cmake: the build's asset path leads to the packed assets.\n"
       "Module['preRun'] = [].concat(Module['preRun'] || [], [function () {\n"
       "  FS.mkdirTree('${asset_parent}');\n"
       "  FS.symlink('/assets', '${asset_dir}');\n"
       "}]);\n")
  target_link_options(${target} PRIVATE
    "SHELL:--preload-file ${asset_dir}@/assets"
    "SHELL:--exclude-file ${asset_dir}/fonts"
    "SHELL:--exclude-file ${asset_dir}/sounds/recipes"
    "SHELL:--exclude-file *.md"
    "SHELL:--preload-file ${font_dir}@/assets/fonts"
    "SHELL:--pre-js ${link_js}"
    -lidbfs.js
    -sENVIRONMENT=web
    -sEXIT_RUNTIME=0
    -sINITIAL_MEMORY=64MB
    -sTOTAL_STACK=1MB
    "-sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,addRunDependency,removeRunDependency]"
    -sMIN_WEBGL_VERSION=1
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/cmake/web-library.js"
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[glimmerfield_sdl_needs]")
  file(GLOB web_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/*")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web_files} "${site}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/assets/sprites/ui/icon_glass.svg"
            "${site}/icon.svg"
    COMMENT "Copying the page")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
               ${web_files} "${CMAKE_SOURCE_DIR}/cmake/web-library.js" ${fonts} "${link_js}")
endfunction()

# The check of the compatibility headers (tests/web/compat_check.cpp), which scripts/web-test.sh
# runs under node and builds natively as the reference.
add_executable(compat-check "${CMAKE_SOURCE_DIR}/tests/web/compat_check.cpp")
glimmerfield_target_options(compat-check)
target_link_options(compat-check PRIVATE -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0)
