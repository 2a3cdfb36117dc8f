# Warnings, and the sanitizers that CI runs the tests under.
function(doubleroll_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(DOUBLEROLL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(DOUBLEROLL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
