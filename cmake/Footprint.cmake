# What the programs keep resident. Each page of a mapped program or library that is touched
# brings the pages around it along, so code that is linked but never runs still costs memory.
# Functions and data go in sections of their own, and the linker drops those nothing reaches.
if(NOT PLENORA_SANITIZE AND NOT PLENORA_FUZZ)
  add_compile_options(-ffunction-sections -fdata-sections)
  add_link_options(-Wl,--gc-sections)
endif()

# A program a user runs (or a module it loads) carries the few parts of the C++ library it uses
# instead of mapping the whole shared library, whose symbol tables the loader reads through at
# every start; those parts stay private to it. Sanitizer and fuzz builds keep the shared library,
# whose allocation functions their run-time libraries take over.
function(plenora_own_cxx_runtime target)
  if(NOT PLENORA_SANITIZE AND NOT PLENORA_FUZZ)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc -Wl,--exclude-libs,ALL)
  endif()
endfunction()
