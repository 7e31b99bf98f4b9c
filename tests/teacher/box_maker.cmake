# The box maker tab driven through its controls: boxes made each way, saved into a class folder
# and loaded from it as the student's program loads them.
find_package(Qt6 REQUIRED COMPONENTS Test)
add_executable(box_maker_tab_test ${CMAKE_CURRENT_LIST_DIR}/box_maker_tab_test.cpp)
set_target_properties(box_maker_tab_test PROPERTIES AUTOMOC ON)
target_link_libraries(box_maker_tab_test PRIVATE vornax_boxmaker_tab vornax_screens Qt6::Test)
add_test(NAME teacher_box_maker_tab_test COMMAND box_maker_tab_test)
set_tests_properties(teacher_box_maker_tab_test PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen
                     TIMEOUT 120)
