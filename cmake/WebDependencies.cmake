# The web build's libraries: static WebAssembly builds of the same Debian libraries the desktop
# links, made by scripts/web-libs.sh into one sysroot (TARVONA_WEB_SYSROOT). The targets carry the
# desktop's names, so every folder's CMakeLists.txt links them as it does on the desktop.
# Libraries are named by path: "-lSDL2_mixer" would make emcc switch on its own SDL port.
if(NOT TARVONA_WEB_SYSROOT)
  message(FATAL_ERROR "the web build needs -DTARVONA_WEB_SYSROOT=DIR (scripts/web.sh gives it)")
endif()
set(web_inc ${TARVONA_WEB_SYSROOT}/include)
set(web_lib ${TARVONA_WEB_SYSROOT}/lib)
find_package(Threads REQUIRED)
find_program(TARVONA_NODE node REQUIRED)

# tarvona_web_library(TARGET [LIBS files...] [INCLUDES dirs...] [OPTIONS link options...])
function(tarvona_web_library target)
  cmake_parse_arguments(L "" "" "LIBS;INCLUDES;OPTIONS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(f IN LISTS L_LIBS)
    if(NOT EXISTS ${web_lib}/${f})
      message(FATAL_ERROR "${web_lib}/${f} is missing: run scripts/web.sh, which builds it")
    endif()
    list(APPEND files ${web_lib}/${f})
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_inc};${L_INCLUDES}"
                                             INTERFACE_LINK_LIBRARIES "${files};${L_OPTIONS}")
endfunction()

tarvona_web_library(glm::glm)
tarvona_web_library(nlohmann_json::nlohmann_json)
tarvona_web_library(CLI11::CLI11)
tarvona_web_library(SDL2::SDL2 LIBS libSDL2.a INCLUDES ${web_inc}/SDL2)
tarvona_web_library(SDL2_mixer::SDL2_mixer LIBS libSDL2_mixer.a INCLUDES ${web_inc}/SDL2)
tarvona_web_library(PkgConfig::BULLET LIBS libBulletDynamics.a libBulletCollision.a libLinearMath.a
                    INCLUDES ${web_inc}/bullet)
tarvona_web_library(PkgConfig::SODIUM LIBS libsodium.a)
tarvona_web_library(ZLIB::ZLIB LIBS libz.a)
tarvona_web_library(Freetype::Freetype LIBS libfreetype.a libz.a INCLUDES ${web_inc}/freetype2)
tarvona_web_library(PNG::PNG LIBS libpng16.a libz.a)
tarvona_web_library(SQLite::SQLite3 LIBS libsqlite3.a)
set(STB_INCLUDE_DIRS ${web_inc}/stb)
set(CURL_INCLUDE_DIRS "")
if(TARVONA_TESTS)
  tarvona_web_library(GTest::gtest LIBS libgtest.a)
  tarvona_web_library(GTest::gmock LIBS libgmock.a)
  tarvona_web_library(GTest::gtest_main LIBS libgtest_main.a)
endif()

# Threads (asset building, font pages, the parallel jobs) are Web Workers sharing the page's memory;
# C++ exceptions are on as on the desktop.
add_compile_options(-pthread -fexceptions)
add_link_options(-pthread -fexceptions -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sPTHREAD_POOL_SIZE=8
                 -Wno-pthreads-mem-growth)

# tarvona_add_test for the pure unit tests the web build also runs (under node, see
# tests/CMakeLists.txt): one program each, run whole.
function(tarvona_add_test name)
  cmake_parse_arguments(T "GL;LONG" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE TARVONA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             TARVONA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # Node gets the machine's files (the tests read fixtures from the source tree and write temp files).
  # Linked at -O1, past the -O2 of the build type: the objects stay optimised, only the link-time
  # wasm-opt passes (several seconds a program) are left out.
  target_link_options(${name} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1 -O1)
  # Node's own fetch() confuses this Emscripten's loader, which would fetch the .wasm with it.
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E env NODE_OPTIONS=--no-experimental-fetch
                                ${TARVONA_NODE} ${CMAKE_CURRENT_BINARY_DIR}/${name}.js)
endfunction()
