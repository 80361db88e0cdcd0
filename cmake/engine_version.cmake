# The engine's generation: the WebKitGTK API that wxWidgets' web view library
# links, webkit2gtk-4.0 (libsoup 2) on Debian 12, webkit2gtk-4.1 (libsoup 3)
# on Debian 13 and its generation. A process that loads both aborts before
# main, so the choice is made here alone, from that library, and a build
# told otherwise (MGX_WEBKIT_API) stops. Sets MGX_WEBKIT_API and the
# imported target PkgConfig::WEBKIT.

# wxWidgets' web view library, from the link line find_package(wxWidgets) made.
set(mgx_wx_dirs)
set(mgx_wx_webview_name)
foreach(item IN LISTS wxWidgets_LIBRARIES)
  if(item MATCHES "^-L(.+)$")
    list(APPEND mgx_wx_dirs "${CMAKE_MATCH_1}")
  elseif(item MATCHES "^-l(wx_gtk[0-9]+u?_webview.*)$")
    set(mgx_wx_webview_name "${CMAKE_MATCH_1}")
  elseif(item MATCHES "/lib(wx_gtk[0-9]+u?_webview[^/]*)\\.so")
    set(MGX_WX_WEBVIEW_LIBRARY "${item}" CACHE FILEPATH "wxWidgets' web view library")
  endif()
endforeach()
if(NOT MGX_WX_WEBVIEW_LIBRARY)
  if(NOT mgx_wx_webview_name)
    message(FATAL_ERROR "wxWidgets' link line names no web view library (libwxgtk-webview3.2-dev)")
  endif()
  find_library(MGX_WX_WEBVIEW_LIBRARY NAMES ${mgx_wx_webview_name} HINTS ${mgx_wx_dirs} REQUIRED)
endif()

# The WebKitGTK it links, by the libraries it needs.
find_program(MGX_READELF NAMES readelf ${CMAKE_READELF} REQUIRED)
execute_process(COMMAND ${MGX_READELF} -d "${MGX_WX_WEBVIEW_LIBRARY}"
  OUTPUT_VARIABLE mgx_wx_dynamic RESULT_VARIABLE mgx_readelf_status ERROR_QUIET)
if(NOT mgx_readelf_status EQUAL 0)
  message(FATAL_ERROR "cannot read the libraries ${MGX_WX_WEBVIEW_LIBRARY} needs (readelf -d failed)")
endif()
if(mgx_wx_dynamic MATCHES "libwebkit2gtk-4\\.1\\.so")
  set(mgx_wx_webkit 4.1)
elseif(mgx_wx_dynamic MATCHES "libwebkit2gtk-4\\.0\\.so")
  set(mgx_wx_webkit 4.0)
else()
  message(FATAL_ERROR "${MGX_WX_WEBVIEW_LIBRARY} links no WebKitGTK this program knows (webkit2gtk-4.0 or 4.1)")
endif()

set(MGX_WEBKIT_API "${mgx_wx_webkit}" CACHE STRING "The WebKitGTK API (4.0 or 4.1): the one wxWidgets' web view links")
if(NOT MGX_WEBKIT_API STREQUAL mgx_wx_webkit)
  message(FATAL_ERROR "wxWidgets' web view (${MGX_WX_WEBVIEW_LIBRARY}) links webkit2gtk-${mgx_wx_webkit}; "
    "building against webkit2gtk-${MGX_WEBKIT_API} would load both engines in one process, which aborts it. "
    "Leave MGX_WEBKIT_API unset (or set it to ${mgx_wx_webkit}).")
endif()

pkg_check_modules(WEBKIT IMPORTED_TARGET webkit2gtk-${MGX_WEBKIT_API})
if(NOT WEBKIT_FOUND)
  message(FATAL_ERROR "wxWidgets' web view links webkit2gtk-${MGX_WEBKIT_API}, whose headers are missing: "
    "install libwebkit2gtk-${MGX_WEBKIT_API}-dev (scripts/setup does)")
endif()
message(STATUS "The engine: WebKitGTK ${MGX_WEBKIT_API} ${WEBKIT_VERSION}, the one ${MGX_WX_WEBVIEW_LIBRARY} links")
