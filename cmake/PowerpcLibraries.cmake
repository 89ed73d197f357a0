# The static PowerPC libraries scripts/build-ppc-deps makes from Debian's
# sources (cmake/powerpc-deps.txt), as the imported targets the i686 build gets
# from pkg-config: PkgConfig::QPDF (with zlib and libjpeg), PkgConfig::ZLIB,
# PkgConfig::UTF8PROC and PkgConfig::JBIG2DEC.

include(${CMAKE_CURRENT_LIST_DIR}/DependencyCache.cmake)
xqv_pinned_versions(xqv_ppc_tag)
set(XQV_PPC_DEPS "${xqv_dependency_cache}/powerpc-${xqv_ppc_tag}" CACHE PATH
  "the PowerPC libraries that scripts/build-ppc-deps made")

if(NOT EXISTS "${XQV_PPC_DEPS}/.complete")
  message(FATAL_ERROR "The PowerPC libraries are not in ${XQV_PPC_DEPS}: run scripts/bootstrap, then scripts/build-ppc-deps")
endif()

function(xqv_ppc_library target)
  set(paths "")
  foreach(lib IN LISTS ARGN)
    list(APPEND paths "${XQV_PPC_DEPS}/lib/lib${lib}.a")
  endforeach()
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${XQV_PPC_DEPS}/include"
    INTERFACE_LINK_LIBRARIES "${paths}")
endfunction()

xqv_ppc_library(PkgConfig::QPDF qpdf jpeg z)
# qpdf counts with 64-bit atomics, which 32-bit PowerPC does in libatomic.
set_property(TARGET PkgConfig::QPDF APPEND PROPERTY INTERFACE_LINK_LIBRARIES atomic)
xqv_ppc_library(PkgConfig::ZLIB z)
xqv_ppc_library(PkgConfig::UTF8PROC utf8proc)
set_property(TARGET PkgConfig::UTF8PROC APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS UTF8PROC_STATIC)
xqv_ppc_library(PkgConfig::JBIG2DEC jbig2dec)
