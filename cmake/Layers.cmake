# The build's layers: the engine's modules, then the game's libraries, each a static library of one
# folder, declared after every layer it links. skyway_layer refuses a link to a layer not declared
# before it, so the order of declaration in engine/CMakeLists.txt and game/CMakeLists.txt is the
# dependency order and no cycle can form. tools/check-includes.py reads the same declarations and holds
# every #include to them (the suite runs it as the test "include_layers").
function(skyway_layer target dir)
  get_property(declared GLOBAL PROPERTY SKYWAY_LAYERS)
  foreach(dep ${ARGN})
    if(dep MATCHES "^(engine|game)_" AND NOT dep IN_LIST declared)
      message(FATAL_ERROR "${target} links ${dep}, which is not declared before it: a layer links only "
                          "the layers above it in engine/CMakeLists.txt and game/CMakeLists.txt")
    endif()
  endforeach()
  # A module's internal/ folder holds what only the module itself (and the modules built on it) use.
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/internal/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARGN})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARGN})
  endif()
  set_property(GLOBAL APPEND PROPERTY SKYWAY_LAYERS ${target})
endfunction()
