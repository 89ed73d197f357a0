# The static PowerPC libraries scripts/build-ppc-deps makes from Debian's
# sources (cmake/powerpc-deps.txt), as the imported targets the i686 build gets
# from pkg-config: PkgConfig::QPDF (with zlib and libjpeg), PkgConfig::UTF8PROC and
# PkgConfig::JBIG2DEC.

# The cache folder's name, made as scripts/ppc-deps-common makes it.
file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/powerpc-deps.txt xqv_ppc_lines REGEX "^[^#]")
set(xqv_ppc_tag "")
foreach(line IN LISTS xqv_ppc_lines)
  string(REGEX MATCH "^([^ ]+) +([^ ]+)$" matched "${line}")
  if(NOT matched)
    message(FATAL_ERROR "cmake/powerpc-deps.txt: cannot read the line '${line}'")
  endif()
  set(name "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "^[0-9]+:" "" version "${CMAKE_MATCH_2}")
  if(xqv_ppc_tag)
    string(APPEND xqv_ppc_tag "_")
  endif()
  string(APPEND xqv_ppc_tag "${name}-${version}")
endforeach()
if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(xqv_cache_home "$ENV{XDG_CACHE_HOME}")
else()
  set(xqv_cache_home "$ENV{HOME}/.cache")
endif()
set(XQV_PPC_DEPS "${xqv_cache_home}/xqv-pdf/powerpc-${xqv_ppc_tag}" CACHE PATH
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
xqv_ppc_library(PkgConfig::UTF8PROC utf8proc)
set_property(TARGET PkgConfig::UTF8PROC APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS UTF8PROC_STATIC)
xqv_ppc_library(PkgConfig::JBIG2DEC jbig2dec)
