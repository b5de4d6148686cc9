# Compiler flags shared by every target, and the small helpers the folders use.

add_compile_options(-Wall -Wextra)
if(KEZ_WERROR)
  add_compile_options(-Werror)
  # GCC 12 reports out-of-bounds and overlapping copies inside the standard library's own
  # inlined vector and string code at -O3 where there are none; they stay warnings.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options(-Wno-error=array-bounds -Wno-error=restrict -Wno-error=stringop-overflow
                        -Wno-error=stringop-overread)
  endif()
endif()
# A match must give the same result in every build: no fused multiply-add, no fast-math.
add_compile_options(-ffp-contract=off -fno-fast-math)

if(KEZ_TSAN)
  # ThreadSanitizer for the code that runs a second thread (the music feeder). Function-entry
  # instrumentation is off because run-time dispatched clones (ifuncs) resolve before the
  # sanitizer's runtime is up.
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer --param=tsan-instrument-func-entry-exit=0)
  add_link_options(-fsanitize=thread)
elseif(KEZ_FUZZ)
  # Everything a fuzz target links is instrumented for coverage, not only the target itself.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(KEZ_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)

# kez_library(NAME DIR [DEPS ...]): a static library of every .cpp directly in DIR.
function(kez_library name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(ARGN)
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()
