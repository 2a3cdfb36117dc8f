# Warnings, lint, and the sanitizers that CI runs the tests under.
function(doubleroll_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(DOUBLEROLL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# clang-tidy with the committed .clang-tidy runs beside the compiler on the sources of the engine, the
# game, the frontends and the tools; a finding fails the build like a warning does. Tests and
# benchmarks are left out: they are read for what they check, and linting them doubles the time.
option(DOUBLEROLL_LINT "Run clang-tidy on the product's sources, findings as errors" OFF)
if(DOUBLEROLL_LINT)
  find_program(DOUBLEROLL_CLANG_TIDY NAMES clang-tidy clang-tidy-14 REQUIRED)
endif()

function(doubleroll_lint target)
  if(DOUBLEROLL_LINT)
    set_target_properties(${target} PROPERTIES
      CXX_CLANG_TIDY "${DOUBLEROLL_CLANG_TIDY};--quiet;--warnings-as-errors=*")
  endif()
endfunction()

if(DOUBLEROLL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
