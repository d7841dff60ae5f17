# The library's layers, each an object library of its own; the one library `pctext` (and
# libpctext.so) is made of their objects.
#
#   pctext_layer(NAME RANK n FOLDER src/x [PUBLIC headers of include/pctext] [OFFERS headers])
#
# declares layer NAME (target pctext_NAME) for the sources of FOLDER, which pctext_layer_sources()
# then adds. Declare the layers bottom first. A layer's sources see, through a folder of links made
# for it in the build tree (layers/NAME) and nothing else of the source tree:
#   - its own folder, as "x/..." (its folder's name);
#   - the internal headers that layers of a lower rank OFFER upwards ("platform/platform.hpp");
#   - the public headers (PUBLIC) of layers of its own rank and lower.
# So an include of a higher layer's header, or of a lower layer's internals, does not compile. A
# public header that no layer names is seen by the programs using the library only.
# Layers of the same rank are peers: they see each other's public headers, not their internals.
#
# The table is also written to layers.json in the build folder, for the check of the compiler's
# own dependency output (tests/boundary/).

set(PCTEXT_LAYER_ROOT ${PROJECT_BINARY_DIR}/layers)
set_property(GLOBAL PROPERTY PCTEXT_LAYERS "")

function(pctext_link original link)
  get_filename_component(folder ${link} DIRECTORY)
  # Never through a link to a source folder: that would write into the source tree.
  if(IS_SYMLINK ${folder})
    message(FATAL_ERROR "${link}: two layers name the same folder")
  endif()
  file(MAKE_DIRECTORY ${folder})
  file(CREATE_LINK ${original} ${link} SYMBOLIC)
endfunction()

function(pctext_layer name)
  cmake_parse_arguments(L "" "RANK;FOLDER" "PUBLIC;OFFERS" ${ARGN})
  get_filename_component(folder_name ${L_FOLDER} NAME)
  set(view ${PCTEXT_LAYER_ROOT}/${name})
  # Made afresh at every configuration, so that a link dropped from the table goes.
  file(REMOVE_RECURSE ${view})
  file(MAKE_DIRECTORY ${view})
  pctext_link(${PROJECT_SOURCE_DIR}/${L_FOLDER} ${view}/${folder_name})

  get_property(layers GLOBAL PROPERTY PCTEXT_LAYERS)
  foreach(header ${L_PUBLIC})
    pctext_link(${PROJECT_SOURCE_DIR}/include/pctext/${header} ${view}/pctext/${header})
  endforeach()
  foreach(lower ${layers})
    get_property(rank GLOBAL PROPERTY PCTEXT_LAYER_${lower}_RANK)
    if(rank GREATER L_RANK)
      message(FATAL_ERROR "layer ${name} (rank ${L_RANK}) declared after ${lower} (rank ${rank})")
    endif()
    get_property(public GLOBAL PROPERTY PCTEXT_LAYER_${lower}_PUBLIC)
    foreach(header ${public})
      pctext_link(${PROJECT_SOURCE_DIR}/include/pctext/${header} ${view}/pctext/${header})
    endforeach()
    if(rank LESS L_RANK)
      get_property(offers GLOBAL PROPERTY PCTEXT_LAYER_${lower}_OFFERS)
      foreach(header ${offers})
        pctext_link(${PROJECT_SOURCE_DIR}/src/${header} ${view}/${header})
      endforeach()
    else()
      # A peer declared earlier sees this layer's public headers too.
      foreach(header ${L_PUBLIC})
        pctext_link(${PROJECT_SOURCE_DIR}/include/pctext/${header}
                    ${PCTEXT_LAYER_ROOT}/${lower}/pctext/${header})
      endforeach()
    endif()
  endforeach()

  set(offered "")
  foreach(header ${L_OFFERS})
    list(APPEND offered ${folder_name}/${header})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY PCTEXT_LAYERS ${name})
  set_property(GLOBAL PROPERTY PCTEXT_LAYER_${name}_RANK ${L_RANK})
  set_property(GLOBAL PROPERTY PCTEXT_LAYER_${name}_FOLDER ${L_FOLDER})
  set_property(GLOBAL PROPERTY PCTEXT_LAYER_${name}_PUBLIC ${L_PUBLIC})
  set_property(GLOBAL PROPERTY PCTEXT_LAYER_${name}_OFFERS ${offered})

  add_library(pctext_${name} OBJECT)
  target_include_directories(pctext_${name} PRIVATE ${view})
  target_compile_features(pctext_${name} PRIVATE cxx_std_20)
  target_link_libraries(pctext_${name} PRIVATE pctext_warnings)
  target_sources(pctext PRIVATE $<TARGET_OBJECTS:pctext_${name}>)
endfunction()

# Adds sources (relative to the calling folder) to a layer; kept absolute, so that other builds of
# the same sources (fuzz/) can take them from the target.
function(pctext_layer_sources name)
  foreach(source ${ARGN})
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    target_sources(pctext_${name} PRIVATE ${path})
  endforeach()
endfunction()

# Every source of a layer's library, for builds of the library with other flags.
function(pctext_layers_sources out)
  set(all "")
  get_property(layers GLOBAL PROPERTY PCTEXT_LAYERS)
  foreach(name ${layers})
    get_target_property(sources pctext_${name} SOURCES)
    list(APPEND all ${sources})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# layers.json: the table above, for tests/boundary/.
function(pctext_write_layer_table)
  get_property(layers GLOBAL PROPERTY PCTEXT_LAYERS)
  set(json "{\"source\": \"${PROJECT_SOURCE_DIR}\", \"layers\": [")
  set(separator "")
  foreach(name ${layers})
    get_property(rank GLOBAL PROPERTY PCTEXT_LAYER_${name}_RANK)
    get_property(folder GLOBAL PROPERTY PCTEXT_LAYER_${name}_FOLDER)
    get_property(public GLOBAL PROPERTY PCTEXT_LAYER_${name}_PUBLIC)
    get_property(offers GLOBAL PROPERTY PCTEXT_LAYER_${name}_OFFERS)
    set(public_json "")
    foreach(h ${public})
      list(APPEND public_json "\"include/pctext/${h}\"")
    endforeach()
    set(offers_json "")
    foreach(h ${offers})
      list(APPEND offers_json "\"src/${h}\"")
    endforeach()
    list(JOIN public_json ", " public_json)
    list(JOIN offers_json ", " offers_json)
    string(APPEND json "${separator}\n  {\"name\": \"${name}\", \"rank\": ${rank}, "
                       "\"folder\": \"${folder}\", \"public\": [${public_json}], "
                       "\"offers\": [${offers_json}]}")
    set(separator ",")
  endforeach()
  string(APPEND json "\n]}\n")
  file(WRITE ${PROJECT_BINARY_DIR}/layers.json.new "${json}")
  file(COPY_FILE ${PROJECT_BINARY_DIR}/layers.json.new ${PROJECT_BINARY_DIR}/layers.json
       ONLY_IF_DIFFERENT)
  file(REMOVE ${PROJECT_BINARY_DIR}/layers.json.new)
endfunction()
