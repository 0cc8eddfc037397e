# Every third-party library comes from the system (Debian packages, see scripts/install-deps.sh).
# The web build takes the same libraries built for WebAssembly instead (WebDependencies.cmake).
if(TARVONA_WEB)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CLI11 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
# Debian's BulletConfig.cmake names a library that is not installed: pkg-config is the way.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(STB REQUIRED stb)
# SHA-256 commitments and the seeded per-turn deal stream.
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
find_package(Freetype REQUIRED)
find_package(PNG REQUIRED)
find_package(CURL REQUIRED)
if(TARVONA_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(TARVONA_BENCH)
  find_package(benchmark REQUIRED)
endif()

# tarvona_add_test(NAME [GL] [LONG] SOURCES sources... LIBS libs...): one GoogleTest program
# registered with CTest. GL marks programs that draw through the system's GL driver: the driver is
# loaded and unloaded at run time, so the leak checker cannot tell its allocations from ours and is
# turned off for them (AddressSanitizer and UndefinedBehaviorSanitizer still watch them). LONG marks
# torture and soak programs (label "long"): the normal pass runs them, the sanitizer pass skips them
# to keep a whole CI run short on small machines. The long ones also carry a COST (about their
# seconds on two cores), so a fresh tree's first ctest -j starts them first and they end with the
# rest rather than after it.
function(tarvona_add_test name)
  cmake_parse_arguments(T "GL;LONG" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE TARVONA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             TARVONA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(TARVONA_TEST_OPT)
    target_compile_options(${name} PRIVATE ${TARVONA_TEST_OPT})
  endif()
  set(props)
  if(TARVONA_SANITIZE AND T_GL)
    list(APPEND props ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
  endif()
  if(T_LONG)
    list(APPEND props LABELS long COST 30)
  endif()
  # A parameterised test is named by its case's own name, not by the bytes of its parameter
  # (NO_PRETTY_VALUES): the names stay the same from build to build.
  if(props)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES ${props})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
  endif()
endfunction()
