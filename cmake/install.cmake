# Installation: the program and the companion command in bin/, the two help
# programs (the program's own parts, not commands) in lib/tallimor/, where
# the program looks for them first, the manual pages and the changelog
# compressed, the licence as the copyright file; and Debian packages of the
# same through CPack (`cpack -G DEB` in the build directory): tallimor, which
# needs ncurses alone, and tallimor-report, the report program with the
# drawing libraries only it loads. Each file belongs to one of the two
# components, program and report.
include(GNUInstallDirs)

set(TALLIMOR_HELPER_DIR lib/tallimor CACHE STRING
    "Where the help programs are installed, relative to the prefix")
set(TALLIMOR_MAINTAINER "The Tallimor developers <tallimor@example.org>" CACHE STRING
    "The package's maintainer, as \"Name <address>\"")
# The way from the program's directory to its help programs, which stays the
# same whatever prefix the installation is moved to.
file(RELATIVE_PATH TALLIMOR_HELPERS_FROM_PROGRAM /prefix/${CMAKE_INSTALL_BINDIR}
     /prefix/${TALLIMOR_HELPER_DIR})

install(TARGETS tallimor tallimor-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT program)
install(TARGETS tallimor-help tallimor-entry-help RUNTIME DESTINATION ${TALLIMOR_HELPER_DIR}
        COMPONENT program)
# The program's help programs and the report program, which tallimor-tool
# and the pdf: printer start, are all found by the console's one lookup.
target_compile_definitions(tallimor_console PRIVATE
                           TALLIMOR_HELPERS_FROM_PROGRAM="${TALLIMOR_HELPERS_FROM_PROGRAM}")
if(TARGET tallimor-report)
  install(TARGETS tallimor-report RUNTIME DESTINATION ${TALLIMOR_HELPER_DIR} COMPONENT report)
endif()

# gzip -9n: the best compression and no name or time stamp in the archive,
# so the same sources always give the same bytes.
function(tallimor_gzipped source output)
  add_custom_command(OUTPUT ${output} COMMAND gzip -9n -c ${source} > ${output}
                     DEPENDS ${source} VERBATIM)
endfunction()

file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/man ${CMAKE_BINARY_DIR}/doc)
set(compressed)
file(GLOB manual_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/*.1)
foreach(page ${manual_pages})
  get_filename_component(name ${page} NAME)
  tallimor_gzipped(${page} ${CMAKE_BINARY_DIR}/man/${name}.gz)
  list(APPEND compressed ${CMAKE_BINARY_DIR}/man/${name}.gz)
  install(FILES ${CMAKE_BINARY_DIR}/man/${name}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
          COMPONENT program)
endforeach()
tallimor_gzipped(${PROJECT_SOURCE_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_target(tallimor_documents ALL DEPENDS ${compressed} ${CMAKE_BINARY_DIR}/doc/changelog.gz)

# The copyright file in Debian's machine-readable form, its licence text the
# root LICENSE's (a blank line becomes " .", every line is indented).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence_text)
string(STRIP "${licence_text}" licence_text)
string(REPLACE "\n\n" "\n.\n" licence_text "${licence_text}")
string(REPLACE "\n" "\n " licence_text "${licence_text}")
file(WRITE ${CMAKE_BINARY_DIR}/doc/copyright
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: Tallimor\n\n"
     "Files: *\n"
     "Copyright: 2026 The Tallimor developers\n"
     "License: Expat\n ${licence_text}\n")
# Each package carries the licence and the changelog in its own directory.
install(FILES ${CMAKE_BINARY_DIR}/doc/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT program)
set(components program)
if(TARGET tallimor-report)
  install(FILES ${CMAKE_BINARY_DIR}/doc/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/tallimor-report COMPONENT report)
  list(APPEND components report)
endif()

set(CPACK_PACKAGE_VENDOR "The Tallimor developers")
set(CPACK_PACKAGE_CONTACT "${TALLIMOR_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TALLIMOR_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${components})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The shared libraries the programs link are found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME tallimor)
set(CPACK_COMPONENT_PROGRAM_DESCRIPTION "keep, sum up, save and print the marks of a class")
# The extended description; CPack puts the summary above it.
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION
    "keep, sum up, save and print the marks of a class
Tallimor keeps one list of up to 10000 numbers, typically the marks of a
class, in a full-screen text-mode program: values are typed one by one,
amended, sorted, deleted and inserted, summed up (sum, average, how many lie
at or above and below it, and how many fall between thresholds you set),
saved to and loaded from its own data files, previewed and printed through
the system print spooler. A supervising process saves the list should the
program crash or lose its terminal, and offers it again at the next start.
.
tallimor-tool shows, sums up, exports and imports the same data files on
the command line. Its drawn report and the printer that writes a PDF come
in the package tallimor-report.")
# Recommended: the report program, lp for printing, and ALSA's library for
# the tunes (loaded only when one plays, silence without it, so
# dpkg-shlibdeps cannot see it).
set(CPACK_DEBIAN_PROGRAM_PACKAGE_RECOMMENDS "tallimor-report, cups-client, libasound2")

set(CPACK_DEBIAN_REPORT_PACKAGE_NAME tallimor-report)
set(CPACK_COMPONENT_REPORT_DESCRIPTION "drawn reports and PDF printouts of Tallimor's marks")
set(CPACK_DEBIAN_REPORT_DESCRIPTION
    "drawn reports and PDF printouts of Tallimor's marks
The report program of Tallimor, which keeps, sums up and prints the marks
of a class. tallimor-tool report draws the marks of one or more data files
into a PDF, SVG or PNG for people to read: the figures, the bands or a
histogram, every value on its axis, the values in numbered columns and the
classes side by side. The program's pdf: printer draws its printouts
through it too.
.
It is a package of its own because it alone needs cairo, pango and fonts.")
# The tool and the program start it; its text is drawn in the DejaVu fonts.
set(CPACK_DEBIAN_REPORT_PACKAGE_DEPENDS "tallimor (= ${PROJECT_VERSION}), fonts-dejavu-core")
set(CPACK_DEBIAN_REPORT_PACKAGE_SECTION misc)
set(CPACK_GENERATOR DEB)
include(CPack)
