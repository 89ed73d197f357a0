# Installing the i686 build, and its Debian package (cpack -G DEB).
#
# xqv finds its plugins in the Plugins folder beside the program, and each
# stand-in finds the modules it loads (drawing, PNG, Carbon, QuickDraw) beside
# the library that loads them. So the program, its plugins and its libraries
# live together in one private folder, lib/xqv-pdf, and bin/xqv is a relative
# symbolic link to the program there: the loader and xqv both follow it to the
# real program's folder. Every run path is relative ($ORIGIN), so the
# installed tree works wherever it is put or moved.

set(XQV_INSTALL_DIR lib/xqv-pdf)

set_target_properties(xqv xqv_host xqv_host_canvas xqv_host_png xqv_quartz xqv_quartz_drawing
  xqv_corefoundation xqv_carbon xqv_quickdraw PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(xqvpdf xqvsiblings PROPERTIES INSTALL_RPATH "$ORIGIN/..")

install(TARGETS xqv RUNTIME DESTINATION ${XQV_INSTALL_DIR})
install(TARGETS xqv_host xqv_host_canvas xqv_host_png xqv_quartz xqv_quartz_drawing
  xqv_corefoundation xqv_carbon xqv_quickdraw
  LIBRARY DESTINATION ${XQV_INSTALL_DIR})
install(TARGETS xqvpdf xqvsiblings LIBRARY DESTINATION ${XQV_INSTALL_DIR}/Plugins)
# The qpdf the build reads with (cmake/I686Qpdf.cmake), beside the libraries
# that call it: its library and the link of its soname.
# Stripped as the targets are when asked (install --strip, and cpack).
file(GLOB XQV_QPDF_FILES ${CMAKE_BINARY_DIR}/lib/libqpdf.so.*)
install(FILES ${XQV_QPDF_FILES} DESTINATION ${XQV_INSTALL_DIR})
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    file(GLOB xqv_installed_qpdf \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${XQV_INSTALL_DIR}/libqpdf.so.*.*\")
    execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded \${xqv_installed_qpdf})
  endif()")
# A relative link, made in the staging folder so that DESTDIR and cpack's
# staging see it as well as an ordinary prefix.
install(CODE "
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
  file(CREATE_LINK ../${XQV_INSTALL_DIR}/xqv \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/xqv\" SYMBOLIC)
  message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/xqv -> ../${XQV_INSTALL_DIR}/xqv\")")

# The manual page, compressed as Debian keeps them, and the manual.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/xqv.1.gz
  COMMAND gzip -9 -n -c ${CMAKE_SOURCE_DIR}/docs/xqv.1 > ${CMAKE_BINARY_DIR}/xqv.1.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/xqv.1 VERBATIM)
add_custom_target(xqv_man_page ALL DEPENDS ${CMAKE_BINARY_DIR}/xqv.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/xqv.1.gz DESTINATION share/man/man1)
# The bash completion, made by the program from its command tables.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/xqv.bash
  COMMAND $<TARGET_FILE:xqv> completion bash > ${CMAKE_BINARY_DIR}/xqv.bash
  DEPENDS xqv VERBATIM)
add_custom_target(xqv_completion ALL DEPENDS ${CMAKE_BINARY_DIR}/xqv.bash)
install(FILES ${CMAKE_BINARY_DIR}/xqv.bash DESTINATION share/bash-completion/completions RENAME xqv)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION share/doc/xqv-pdf)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION share/doc/xqv-pdf/docs FILES_MATCHING PATTERN "*.md")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/tools/basic/examples/ DESTINATION share/doc/xqv-pdf/examples
  FILES_MATCHING PATTERN "*.rbs")

# The Debian package. Its dependencies are the packages of every library the
# program and the modules it loads are linked to, found by dpkg-shlibdeps,
# and libturbojpeg, which xqv opens by name on its first JPEG image and so
# links to nothing.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME xqv-pdf)
# The version xqv --version prints, from the one place that says it.
file(STRINGS ${CMAKE_SOURCE_DIR}/tools/xqv/CommandLine.cpp XQV_VERSION_LINE REGEX "kVersion = \"")
string(REGEX REPLACE ".*kVersion = \"([^\"]+)\".*" "\\1" CPACK_PACKAGE_VERSION "${XQV_VERSION_LINE}")
set(CPACK_PACKAGE_CONTACT "xqv-pdf developers <xqv-pdf@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "read PDF documents through a REALbasic plugin host")
set(CPACK_PACKAGE_DESCRIPTION "xqv loads the XQVPDF REALbasic plugin into a plugin host and reads PDF
documents through it: their information, object tree, streams and images,
and draws their pages as PNG or JPEG images. It also runs programs written
in a subset of REALbasic against the plugin.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# As Debian ships programs: without their debugging sections.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Our own libraries, in the package itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/lib)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libturbojpeg0")
include(CPack)
