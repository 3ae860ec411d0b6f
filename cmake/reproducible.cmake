# The same source gives the same programs in any folder: file names in __FILE__ and
# in the debug information are written relative to the tree, and the Windows linker
# leaves the time out of the PE header.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)
if(TESSARINE_PLATFORM STREQUAL "win32")
  add_link_options(LINKER:--no-insert-timestamp)
endif()
