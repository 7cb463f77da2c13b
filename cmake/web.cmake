# SPDX-License-Identifier: GPL-3.0-or-later
# The browser build's libraries: static archives that scripts/web.sh builds from Debian's sources into
# KINNOLI_WEB_PREFIX. They are linked by path: a -lSDL2 would make emscripten fetch its own ports.
set(KINNOLI_WEB_PREFIX "" CACHE PATH "Folder with the web build's libraries (scripts/web.sh makes it)")
if(NOT KINNOLI_WEB_PREFIX OR NOT EXISTS ${KINNOLI_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "KINNOLI_WEB_PREFIX must name the library folder made by scripts/web.sh libs")
endif()
set(KINNOLI_TESTS OFF CACHE BOOL "" FORCE)
set(KINNOLI_BENCH OFF CACHE BOOL "" FORCE)

# Threads everywhere (the picture worker and the disk writer), exceptions on, and the small stand-ins for
# what this toolchain's libc++ lacks.
add_compile_options(-pthread -fexceptions)
add_link_options(-pthread -fexceptions)
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/src/backends/web/compat)
# The coroutine shim is meant: its deprecation note says nothing the code can act on.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_compile_options("SHELL:-include ${PROJECT_SOURCE_DIR}/src/backends/web/compat/web_compat.h")

# CLI11 is header-only; web.sh copies Debian's headers beside the libraries.
add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${KINNOLI_WEB_PREFIX}/include)

add_library(box2d::box2d STATIC IMPORTED)
set_target_properties(box2d::box2d PROPERTIES IMPORTED_LOCATION ${KINNOLI_WEB_PREFIX}/lib/libbox2d.a
  INTERFACE_INCLUDE_DIRECTORIES ${KINNOLI_WEB_PREFIX}/include)
