# The browser build: the program as WebAssembly with the shipped files inside,
# and the page around it, as a folder of static files (site/) that any web
# server can serve. Its waits yield to the browser through Asyncify.
set(ORN_SITE ${CMAKE_BINARY_DIR}/site)

# The shipped files lie in the page's memory where an installation keeps
# them; the program fills its data folder from there as on the desktop.
set(ORN_SHARED /usr/share/ornamenta)
set_property(SOURCE shell/datahome.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  ORN_SHARED_FROM_BINARY="../share/ornamenta" ORN_SHARED_INSTALLED="${ORN_SHARED}")

add_executable(ornamenta_web shell/web_main.cpp)
target_link_libraries(ornamenta_web PRIVATE orn_all)
set_target_properties(ornamenta_web PROPERTIES OUTPUT_NAME ornamenta SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${ORN_SITE})
set(ORN_WEB_LINK -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH -sEXIT_RUNTIME
  -sENVIRONMENT=web)
target_link_options(ornamenta_web PRIVATE ${ORN_WEB_LINK} -sEXPORTED_RUNTIME_METHODS=FS)
foreach(file ${ORN_SHIPPED_DATA})
  target_link_options(ornamenta_web PRIVATE
    "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/${file}@${ORN_SHARED}/${file}")
  set_property(TARGET ornamenta_web APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/${file})
endforeach()

# The page's own files, copied whenever they change.
file(GLOB ORN_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
set(ORN_PAGE_COPIES)
foreach(page_file ${ORN_PAGE_FILES})
  get_filename_component(name ${page_file} NAME)
  add_custom_command(OUTPUT ${ORN_SITE}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${page_file} ${ORN_SITE}/${name}
    DEPENDS ${page_file})
  list(APPEND ORN_PAGE_COPIES ${ORN_SITE}/${name})
endforeach()
add_custom_target(ornamenta_page ALL DEPENDS ${ORN_PAGE_COPIES})

# The renderer's benchmark page (bench.html), with the program's own flags.
add_executable(render_bench_web bench/browser_render.cpp bench/scene.cpp
  tests/support/testhost.cpp)
target_link_libraries(render_bench_web PRIVATE orn_all)
target_include_directories(render_bench_web PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
target_compile_definitions(render_bench_web PRIVATE ORN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
set_target_properties(render_bench_web PROPERTIES OUTPUT_NAME render_bench SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${ORN_SITE})
target_link_options(render_bench_web PRIVATE ${ORN_WEB_LINK}
  "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/system/tilmap.dat@${CMAKE_SOURCE_DIR}/system/tilmap.dat")
