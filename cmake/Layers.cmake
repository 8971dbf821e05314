# Layers. Sources include each other by paths from the repository's root
# ("engine/core/Math.h"), yet no target is given the root itself: each layer publishes an
# include root in the build tree that holds a link to that layer's folder alone
# (build/include/engine/engine -> engine/). A target sees its own layer and the layers it
# links, so an include that points up ("kits/..." from the engine, "app/..." from the game)
# finds no file and fails to compile.

# drivetown_include_root(target folder): `target` sees `folder` (a top-level folder of the
# repository) by its name; libraries pass it on to whoever links them.
function(drivetown_include_root target folder)
  set(root ${CMAKE_BINARY_DIR}/include/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(scope PRIVATE)
  else()
    set(scope PUBLIC)
  endif()
  target_include_directories(${target} ${scope} ${root})
  # Headers read through the link are named from the repository's root in messages, as
  # the sources are (see -fmacro-prefix-map in the top CMakeLists.txt).
  target_compile_options(${target} ${scope} -fmacro-prefix-map=${root}/=)
endfunction()
