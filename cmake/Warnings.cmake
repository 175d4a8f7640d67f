# Warnings are errors in every build: the code is kept clean under g++ 12 and clang 14.
function(plenora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                         -Wsign-conversion -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual
                         -Wnull-dereference -Wformat=2 -Werror)
endfunction()
