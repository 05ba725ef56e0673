# Our own music loops: each content/music/<path>.sox is a recipe like the
# sounds' and becomes bundle/Assets/audio/music/<path>.ogg; the game asks for
# <path>.m4a and plays the .ogg.
set(music_sources ${CMAKE_SOURCE_DIR}/content/music)
file(GLOB_RECURSE music_recipes CONFIGURE_DEPENDS RELATIVE ${music_sources} ${music_sources}/*.sox)
set(music_outputs)
foreach(relative IN LISTS music_recipes)
  string(REGEX REPLACE "\\.sox$" "" stem ${relative})
  set(recipe ${music_sources}/${relative})
  set(output ${QUORVANE_BUNDLE_DIR}/Assets/audio/music/${stem}.ogg)
  get_filename_component(output_folder ${output} DIRECTORY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${recipe})
  file(STRINGS ${recipe} recipe_lines REGEX "^[^#]")
  string(JOIN " " recipe_text ${recipe_lines})
  separate_arguments(recipe_arguments UNIX_COMMAND "${recipe_text}")
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_folder}
    COMMAND ${QUORVANE_SOX} -n -r 22050 -c 1 ${output} ${recipe_arguments}
    DEPENDS ${recipe}
    COMMENT "Making the music ${stem}"
    VERBATIM)
  list(APPEND music_outputs ${output})
endforeach()

add_custom_target(quorvane_music ALL DEPENDS ${music_outputs})
add_dependencies(quorvane_music quorvane_bundle)
add_dependencies(quorvane quorvane_music)
