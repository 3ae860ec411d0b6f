# Registers the test cases of a GoogleTest executable a second time, run with
# TESSARINE_CRYPTO=portable, under names that end in " (portable engines)".
function(tessarine_add_portable_engine_run target)
  if(NOT TARGET ${target})
    return()
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    TEST_SUFFIX " (portable engines)"
    PROPERTIES TIMEOUT 600 ENVIRONMENT "TESSARINE_CRYPTO=portable")
endfunction()
