# The class at a glance ("Обзор" in the teacher's window). Qt Charts only in a module loaded when
# the tab is first opened: `vornax` is the student's program too, which never loads it. Next to
# the programs in the build tree, in <libdir>/vornax when installed. The tab itself (which loads
# it, and says so in Russian when it is missing) is part of the teacher's window.
find_package(Qt6 REQUIRED COMPONENTS Widgets Charts)
include(GNUInstallDirs)
set(VORNAX_TEACHER_SRC ${PROJECT_SOURCE_DIR}/src/teacher)

add_library(vornax-overview MODULE ${VORNAX_TEACHER_SRC}/overview_tab.cpp
            ${VORNAX_TEACHER_SRC}/overview_tab.h ${VORNAX_TEACHER_SRC}/overview_port.h
            ${PROJECT_SOURCE_DIR}/src/classroom/class_progress_views.cpp)
target_include_directories(vornax-overview PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(vornax-overview PRIVATE QT_NO_CONTEXTLESS_CONNECT QT_NO_FOREACH)
target_link_libraries(vornax-overview PRIVATE Qt6::Widgets Qt6::Charts)
set_target_properties(vornax-overview PROPERTIES PREFIX "lib" CXX_VISIBILITY_PRESET hidden
                      AUTOMOC ON LIBRARY_OUTPUT_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
install(TARGETS vornax-overview LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/vornax)

target_sources(vornax_teacher PRIVATE ${VORNAX_TEACHER_SRC}/overview_host.cpp
               ${VORNAX_TEACHER_SRC}/overview_host.h)
target_compile_definitions(vornax_teacher PRIVATE
  VORNAX_MODULE_DIR="${CMAKE_INSTALL_FULL_LIBDIR}/vornax")
add_dependencies(vornax_teacher vornax-overview)
