# qpdf for i686, built by scripts/build-i686-qpdf from the Debian source the
# PowerPC build pins, with qpdf's own cryptography: as the imported target
# PkgConfig::QPDF that pkg-config would give for Debian's libqpdf. The
# library is copied beside the build's own, in lib/, so every program's one
# run path finds it.
include(${CMAKE_CURRENT_LIST_DIR}/DependencyCache.cmake)
xqv_pinned_versions(xqv_unused_tag qpdf xqv_qpdf_version)
set(XQV_I686_QPDF "${xqv_dependency_cache}/i686-qpdf-${xqv_qpdf_version}" CACHE PATH
  "qpdf for i686 as scripts/build-i686-qpdf made it")
# Built on the first configure of a machine (about a minute on two cores),
# from the source scripts/bootstrap fetched.
if(NOT EXISTS "${XQV_I686_QPDF}/.complete")
  message(STATUS "Building qpdf for i686 into ${XQV_I686_QPDF}")
  execute_process(COMMAND bash ${xqv_project_dir}/scripts/build-i686-qpdf RESULT_VARIABLE xqv_qpdf_built)
  if(NOT xqv_qpdf_built EQUAL 0 OR NOT EXISTS "${XQV_I686_QPDF}/.complete")
    message(FATAL_ERROR "qpdf for i686 could not be built into ${XQV_I686_QPDF}: run scripts/bootstrap, then scripts/build-i686-qpdf")
  endif()
endif()

file(GLOB xqv_qpdf_files "${XQV_I686_QPDF}/lib/libqpdf.so.*")
file(COPY ${xqv_qpdf_files} DESTINATION ${CMAKE_BINARY_DIR}/lib)
file(GLOB xqv_qpdf_soname RELATIVE "${XQV_I686_QPDF}/lib" "${XQV_I686_QPDF}/lib/libqpdf.so.[0-9]*")
list(FILTER xqv_qpdf_soname INCLUDE REGEX "^libqpdf\\.so\\.[0-9]+$")
add_library(PkgConfig::QPDF SHARED IMPORTED GLOBAL)
set_target_properties(PkgConfig::QPDF PROPERTIES
  IMPORTED_LOCATION "${CMAKE_BINARY_DIR}/lib/${xqv_qpdf_soname}"
  IMPORTED_SONAME "${xqv_qpdf_soname}"
  INTERFACE_INCLUDE_DIRECTORIES "${XQV_I686_QPDF}/include")
set(QPDF_LINK_LIBRARIES "${CMAKE_BINARY_DIR}/lib/${xqv_qpdf_soname}")
