# ddhost's input parsers and its output path, free of command-line and
# process state: shared by ddhost, its tests and the fuzz target.
find_package(nlohmann_json REQUIRED)
add_library(ddhost_input STATIC ${CMAKE_CURRENT_LIST_DIR}/values.cpp ${CMAKE_CURRENT_LIST_DIR}/output.cpp)
target_include_directories(ddhost_input PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_compile_options(ddhost_input PRIVATE ${DD_WARNINGS})
target_link_libraries(ddhost_input PUBLIC ddplatform nlohmann_json::nlohmann_json)
