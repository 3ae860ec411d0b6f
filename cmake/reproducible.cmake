# The same source gives the same programs in any folder. The Windows linker leaves
# the time out of the PE header in every build. The packages' builds
# (-DTESSARINE_REPRODUCIBLE=ON) also write file names in __FILE__ and in the debug
# information relative to the tree; other builds keep them absolute, for the
# debuggers and the valgrind checks that find the sources by them.
option(TESSARINE_REPRODUCIBLE "Write source paths relative to the tree (the packages' builds)" OFF)
if(TESSARINE_REPRODUCIBLE)
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)
endif()
if(TESSARINE_PLATFORM STREQUAL "win32")
  add_link_options(LINKER:--no-insert-timestamp)
endif()
