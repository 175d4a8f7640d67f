# Helpers that the folder CMakeLists use.

# Adds every .cpp file below the calling folder to a library target.
function(plenora_sources target)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  target_sources(${target} PRIVATE ${srcs})
endfunction()

# One GoogleTest binary from every *_test.cpp file in the calling folder, run by ctest test by
# test. Extra libraries follow LIBS.
function(plenora_test_folder name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE guirt pm ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/platform ${PROJECT_SOURCE_DIR}/runtime
                             ${PROJECT_SOURCE_DIR}/tests)
  plenora_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# A libFuzzer target from one source file.
function(plenora_fuzz_target name src)
  add_executable(${name} ${src})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE guirt pm)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/platform ${PROJECT_SOURCE_DIR}/runtime)
  plenora_warnings(${name})
endfunction()

# The C preprocessor that the resource compiler runs on resource scripts.
find_program(PLENORA_CPP NAMES cpp-12 cpp REQUIRED)

# Compiles a program's resource script (OS/2 resource-script syntax) into the target as its
# module 0. The script's folder, the platform headers and the INCLUDES folders serve #include
# and the image files the script names; DEFINES are NAME or NAME=VALUE. The script, everything
# it includes and its images are dependencies of the build.
function(plenora_add_resources target script)
  cmake_parse_arguments(ARG "" "" "INCLUDES;DEFINES" ${ARGN})
  get_filename_component(script_path ${script} ABSOLUTE)
  get_filename_component(stem ${script} NAME_WE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_${stem}_resources.cpp)
  set(args -I${PROJECT_SOURCE_DIR}/platform/include -I${PROJECT_SOURCE_DIR}/platform/include/pm)
  foreach(dir ${ARG_INCLUDES})
    get_filename_component(dir_path ${dir} ABSOLUTE)
    list(APPEND args -I${dir_path})
  endforeach()
  foreach(def ${ARG_DEFINES})
    list(APPEND args -D${def})
  endforeach()
  add_custom_command(
    OUTPUT ${out}
    COMMAND rc --cpp ${PLENORA_CPP} ${args} --depfile ${out}.d -o ${out} ${script_path}
    DEPENDS ${script_path} rc
    DEPFILE ${out}.d
    COMMENT "Compiling the resources of ${target} from ${script}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
  set_source_files_properties(${out} PROPERTIES INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}/platform)
endfunction()
