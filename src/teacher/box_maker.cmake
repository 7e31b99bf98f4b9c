# The teacher's box maker tab ("Новый ящик"): Qt Widgets over vornax_boxmaker. Included by the
# build of the teacher's windows.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_library(vornax_boxmaker_tab STATIC ${CMAKE_CURRENT_LIST_DIR}/box_maker_tab.cpp
                                       ${CMAKE_CURRENT_LIST_DIR}/box_maker_tab.h)
set_target_properties(vornax_boxmaker_tab PROPERTIES AUTOMOC ON)
target_include_directories(vornax_boxmaker_tab PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(vornax_boxmaker_tab PUBLIC QT_NO_CONTEXTLESS_CONNECT QT_NO_FOREACH)
target_link_libraries(vornax_boxmaker_tab PUBLIC vornax_boxmaker Qt6::Widgets)
