# ncurses with its wide characters, as the target tallimor_curses: found by
# pkg-config's ncursesw where there is one, else by CMake's Curses module
# (an ncurses without pkg-config's file, as on macOS and some BSDs). A build
# with TALLIMOR_FORCE_FALLBACKS finds it by the module on Linux too.
if(NOT TARGET tallimor_curses)
  add_library(tallimor_curses INTERFACE)
  find_package(PkgConfig QUIET)
  if(PKG_CONFIG_FOUND AND NOT TALLIMOR_FORCE_FALLBACKS)
    pkg_check_modules(NCURSESW IMPORTED_TARGET ncursesw)
  endif()
  if(NCURSESW_FOUND)
    target_link_libraries(tallimor_curses INTERFACE PkgConfig::NCURSESW)
  else()
    set(CURSES_NEED_NCURSES TRUE)
    set(CURSES_NEED_WIDE TRUE)
    find_package(Curses REQUIRED)
    target_include_directories(tallimor_curses INTERFACE ${CURSES_INCLUDE_DIRS})
    target_compile_options(tallimor_curses INTERFACE ${CURSES_CFLAGS})
    target_link_libraries(tallimor_curses INTERFACE ${CURSES_LIBRARIES})
    # The header's wide-character calls (get_wch, cchar_t), which
    # pkg-config's flags would have asked for.
    target_compile_definitions(tallimor_curses INTERFACE NCURSES_WIDECHAR=1)
  endif()
endif()
