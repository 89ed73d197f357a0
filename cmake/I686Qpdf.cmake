# qpdf for i686, built by scripts/build-i686-qpdf from the Debian source the
# PowerPC build pins, with qpdf's own cryptography: as the imported target
# PkgConfig::QPDF that pkg-config would give for Debian's libqpdf. The
# library is copied beside the build's own, in lib/, so every program's one
# run path finds it. A sanitized build (XQV_SANITIZE) links a qpdf built with
# its sanitizers, the fuzz build (XQV_FUZZ) one built by clang with the fuzz
# flags: each a cache entry of its own (the script's flavours).
include(${CMAKE_CURRENT_LIST_DIR}/DependencyCache.cmake)
xqv_pinned_versions(xqv_unused_tag qpdf xqv_qpdf_version)
if(XQV_FUZZ)
  set(xqv_qpdf_flavour fuzz)
elseif(XQV_SANITIZE)
  set(xqv_qpdf_flavour sanitize)
else()
  set(xqv_qpdf_flavour plain)
endif()
if(xqv_qpdf_flavour STREQUAL "plain")
  set(xqv_qpdf_entry "${xqv_dependency_cache}/i686-qpdf-${xqv_qpdf_version}")
else()
  set(xqv_qpdf_entry "${xqv_dependency_cache}/i686-qpdf-${xqv_qpdf_version}-${xqv_qpdf_flavour}")
endif()
# Not a cache variable: a build folder configured before with another flavour
# must not keep linking the qpdf it found then.
set(XQV_I686_QPDF "${xqv_qpdf_entry}")
# Built on the first configure of a machine (about a minute on two cores; the
# instrumented flavours a few), from the source scripts/bootstrap fetched.
if(NOT EXISTS "${XQV_I686_QPDF}/.complete")
  message(STATUS "Building qpdf for i686 (${xqv_qpdf_flavour}) into ${XQV_I686_QPDF}")
  execute_process(COMMAND bash ${xqv_project_dir}/scripts/build-i686-qpdf --flavour ${xqv_qpdf_flavour}
    RESULT_VARIABLE xqv_qpdf_built)
  if(NOT xqv_qpdf_built EQUAL 0 OR NOT EXISTS "${XQV_I686_QPDF}/.complete")
    message(FATAL_ERROR "qpdf for i686 could not be built into ${XQV_I686_QPDF}: run scripts/bootstrap, then scripts/build-i686-qpdf --flavour ${xqv_qpdf_flavour}")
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
