# Installation and the Debian package: the program, its shared data (the data
# folder of every user is filled from it), the desktop entry, the icons and the
# manual page, in the usual places under the prefix.
include(GNUInstallDirs)

set(ORNAMENTA_SHARED_DIR ${CMAKE_INSTALL_DATADIR}/ornamenta)
set(ORNAMENTA_SHARED_INSTALLED ${CMAKE_INSTALL_FULL_DATADIR}/ornamenta)

# The program finds its shared data from its own place first, so that an
# installed tree still works when moved (an unpacked package, another prefix).
file(RELATIVE_PATH ORNAMENTA_SHARED_FROM_BINARY
  ${CMAKE_INSTALL_FULL_BINDIR} ${ORNAMENTA_SHARED_INSTALLED})
set_property(SOURCE shell/datahome.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  ORN_SHARED_FROM_BINARY="${ORNAMENTA_SHARED_FROM_BINARY}"
  ORN_SHARED_INSTALLED="${ORNAMENTA_SHARED_INSTALLED}")

# The icon: one lattice cell and a little more from the corner of the
# program's own rendering of the start motif in p4gm (shipped settings), a
# 64-pixel square scaled with nearest neighbour to each size.
set(ORNAMENTA_ICON_SIZES 32 48 64 128 256)
add_executable(ornamenta_icon packaging/icon.cpp)
target_link_libraries(ornamenta_icon PRIVATE PNG::PNG)
set(icon_dir ${CMAKE_BINARY_DIR}/icons)
set(icon_pattern ${icon_dir}/pattern.png)
add_custom_command(OUTPUT ${icon_pattern}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
  COMMAND ornamenta render --group p4gm --png ${icon_pattern}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  DEPENDS ornamenta system/tilmap.cfg system/tilmap.dat MOTIF/random.mtf
  COMMENT "Rendering the pattern of the icon")
set(icon_files)
foreach(size ${ORNAMENTA_ICON_SIZES})
  add_custom_command(OUTPUT ${icon_dir}/${size}.png
    COMMAND ornamenta_icon ${icon_pattern} ${icon_dir}/${size}.png 0 0 64 ${size}
    DEPENDS ornamenta_icon ${icon_pattern})
  list(APPEND icon_files ${icon_dir}/${size}.png)
  install(FILES ${icon_dir}/${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ornamenta.png)
endforeach()
add_custom_target(ornamenta_icons ALL DEPENDS ${icon_files})

install(TARGETS ornamenta RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The window module is looked for in ../lib/ornamenta from the program, a
# literal lib: the multiarch library folder would not be found from there.
install(TARGETS orn_window LIBRARY DESTINATION lib/ornamenta)
install(FILES system/tilmap.cfg system/tilmap.dat DESTINATION ${ORNAMENTA_SHARED_DIR}/system)
install(DIRECTORY MOTIF/ DESTINATION ${ORNAMENTA_SHARED_DIR}/MOTIF FILES_MATCHING PATTERN "*.mtf")
install(FILES packaging/ornamenta.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/ornamenta.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Installing and packaging need only the program and the icons, which
# scripts/package builds, not every test and benchmark.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ornamenta)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_CONTACT "ORNAMENTA developers <ornamenta@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "drawing program for the seventeen plane symmetry groups")
set(CPACK_PACKAGE_DESCRIPTION "Draw a motif of coloured dots, pick one of the wallpaper groups\n\
p1 to p6mm, and see the motif repeated over the lattice with every symmetry\n\
operation of the group, then export the picture as a one-page PostScript file.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
