# zxcvbn-c for the page's module, from Debian's source package of the release that
# Linux links (scripts/fetch-zxcvbn-source unpacks it; platform/web/build.sh
# generates its dictionary with a host build of the package's own generator).
# TESSARINE_ZXCVBN_SOURCE: the unpacked source; TESSARINE_ZXCVBN_DICTIONARY: the
# folder that holds the generated dict-src.h.
set(TESSARINE_ZXCVBN_SOURCE "" CACHE PATH "Unpacked zxcvbn-c source (Debian's source package)")
set(TESSARINE_ZXCVBN_DICTIONARY "" CACHE PATH "Folder with the dict-src.h generated from that source")
if(NOT EXISTS "${TESSARINE_ZXCVBN_SOURCE}/zxcvbn.c" OR NOT EXISTS "${TESSARINE_ZXCVBN_DICTIONARY}/dict-src.h")
  message(FATAL_ERROR "the page's estimator needs zxcvbn-c's source and dictionary: build the page with "
                      "platform/web/build.sh, which prepares both")
endif()
enable_language(C)
add_library(tessarine_zxcvbn STATIC ${TESSARINE_ZXCVBN_SOURCE}/zxcvbn.c)
target_include_directories(tessarine_zxcvbn PUBLIC ${TESSARINE_ZXCVBN_SOURCE} PRIVATE ${TESSARINE_ZXCVBN_DICTIONARY})
target_compile_options(tessarine_zxcvbn PRIVATE -O2 -w)
