# Sanitizer builds: "address" (AddressSanitizer with UndefinedBehaviorSanitizer, halting on the
# first report) or "thread".
if(PLENORA_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
elseif(PLENORA_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(PLENORA_SANITIZE)
  message(FATAL_ERROR "PLENORA_SANITIZE must be address or thread, not ${PLENORA_SANITIZE}")
endif()
