# Shared build rules: one static library per subsystem directory, with the
# sources found by glob so that adding a class needs no list edit.

set(LUMENTA_PCH_HEADERS
  <QObject> <QString> <QStringList> <QList> <QMap> <QVector> <QHash>
  <QPointF> <QRectF> <QSizeF> <QColor> <QDataStream> <QPainter>
  <QPainterPath> <QPixmap> <QImage> <QWidget> <QDebug>)

# lumenta_add_library(<target> [DEPENDS <libs...>] [EXCLUDE <relative files...>])
function(lumenta_add_library target)
  cmake_parse_arguments(ARG "" "" "DEPENDS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/*.h"
    "${CMAKE_CURRENT_SOURCE_DIR}/*.ui"
    "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
  # A program's entry point lives in <subsystem>/main/ and is not library code.
  list(FILTER _src EXCLUDE REGEX "/main/main\\.cpp$")
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM _src "${CMAKE_CURRENT_SOURCE_DIR}/${ex}")
  endforeach()
  add_library(${target} STATIC ${_src})
  set_target_properties(${target} PROPERTIES
    AUTOUIC_SEARCH_PATHS "${CMAKE_CURRENT_SOURCE_DIR}/forms")
  target_include_directories(${target} PUBLIC
    "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/forms")
  target_link_libraries(${target} PUBLIC
    Qt6::Core Qt6::Gui Qt6::Widgets ${ARG_DEPENDS})
  target_precompile_headers(${target} PRIVATE ${LUMENTA_PCH_HEADERS})
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  endif()
endfunction()
