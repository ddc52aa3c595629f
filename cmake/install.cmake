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
# program's own rendering of the icon's motif in p4gm (shipped settings), a
# 64-pixel square scaled with nearest neighbour to each size. The motif lies
# in packaging/, where no run of the program ever writes.
set(ORNAMENTA_ICON_SIZES 32 48 64 128 256)
add_executable(ornamenta_icon packaging/icon.cpp)
target_link_libraries(ornamenta_icon PRIVATE PNG::PNG)
set(icon_dir ${CMAKE_BINARY_DIR}/icons)
set(icon_pattern ${icon_dir}/pattern.png)
add_custom_command(OUTPUT ${icon_pattern}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
  COMMAND ornamenta render --group p4gm --motif packaging/icon.mtf --png ${icon_pattern}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  DEPENDS ornamenta system/tilmap.cfg system/tilmap.dat packaging/icon.mtf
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

# The manual page and the changelog with the version in them, compressed as
# Debian wants them.
set(manual ${CMAKE_BINARY_DIR}/ornamenta.1)
set(changelog ${CMAKE_BINARY_DIR}/changelog)
foreach(page packaging/ornamenta.1 packaging/changelog)
  get_filename_component(name ${page} NAME)
  configure_file(${page} ${CMAKE_BINARY_DIR}/${name} @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${name}.gz
    COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/${name}
    DEPENDS ${CMAKE_BINARY_DIR}/${name})
endforeach()
add_custom_target(ornamenta_manual ALL DEPENDS ${manual}.gz ${changelog}.gz)

# Everything installing needs built (scripts/install and scripts/package
# build this, not every test and benchmark).
add_custom_target(installable DEPENDS ornamenta orn_window ornamenta_icons ornamenta_manual)

install(TARGETS ornamenta RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The window module is looked for in ../lib/ornamenta from the program, a
# literal lib: the multiarch library folder would not be found from there.
install(TARGETS orn_window LIBRARY DESTINATION lib/ornamenta)
foreach(file ${ORN_SHIPPED_DATA})
  get_filename_component(folder ${file} DIRECTORY)
  install(FILES ${file} DESTINATION ${ORNAMENTA_SHARED_DIR}/${folder})
endforeach()
install(FILES packaging/ornamenta.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${manual}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/copyright ${changelog}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ornamenta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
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
