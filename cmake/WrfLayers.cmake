# The layer cut, the one table of it: the folder under src/ -> the folders its units may include and
# link, itself included. Each library under src/ sees only these folders (an include root of links to
# them), links only libraries of these folders, and testing/layer_cut_test.cc checks every #include
# against the same table.
set(WRF_LAYERS base text platform encoding records config steps sound exec textui selector wrenfld)
set(WRF_LAYER_base base)
set(WRF_LAYER_text base text)
set(WRF_LAYER_platform base text platform)
set(WRF_LAYER_encoding base text platform encoding)
set(WRF_LAYER_records base text platform records)
set(WRF_LAYER_config base text platform records config)
set(WRF_LAYER_steps base text platform encoding records config steps)
set(WRF_LAYER_sound base text platform records sound)
set(WRF_LAYER_exec base text platform records exec)
set(WRF_LAYER_textui base text platform records textui)
set(WRF_LAYER_selector base text platform records steps sound exec textui selector)
set(WRF_LAYER_wrenfld base text platform encoding records config steps sound exec textui selector wrenfld)
# The table editor: the window toolkit, and the configuration's own reader of XLATCHAR lines.
set(WRF_LAYER_tools/wrfxlat base text platform records config textui tools/wrfxlat)
list(APPEND WRF_LAYERS tools/wrfxlat)
# The setup updater finds the configuration as wrenfld does.
set(WRF_LAYER_tools/wrfupd base text platform records config tools/wrfupd)
list(APPEND WRF_LAYERS tools/wrfupd)
# wrfedit's charset bridge reads REPLYCHARSET as wrenfld does.
set(WRF_LAYER_tools/wrfedit base text platform records config tools/wrfedit)
list(APPEND WRF_LAYERS tools/wrfedit)
# Every other companion program under src/tools/: these and its own folder.
set(WRF_LAYER_TOOLS base text platform encoding)

# The folders `layer` ("steps", "tools/grab") may use.
function(wrf_layer_folders out layer)
  if(DEFINED WRF_LAYER_${layer})
    set(${out} ${WRF_LAYER_${layer}} PARENT_SCOPE)
  elseif(layer MATCHES "^tools/")
    set(${out} ${WRF_LAYER_TOOLS} ${layer} PARENT_SCOPE)
  else()
    message(FATAL_ERROR "src/${layer} is a folder with no layer: add it to cmake/WrfLayers.cmake")
  endif()
endfunction()

# An include root holding links to just the folders `layer` may use.
function(wrf_layer_root out layer)
  string(REPLACE "/" "_" id "${layer}")
  set(root ${PROJECT_BINARY_DIR}/layers/${id})
  wrf_layer_folders(folders ${layer})
  foreach(folder IN LISTS folders)
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${root}/${folder})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# The rules as C++ table rows (WRF_LAYER_ROWS, WRF_TOOL_LAYER_FOLDERS), for the include check.
function(wrf_write_layer_rules file)
  set(text "// Made by cmake/WrfLayers.cmake from its table.\n#define WRF_LAYER_ROWS \\\n")
  foreach(layer IN LISTS WRF_LAYERS)
    string(REPLACE ";" "\", \"" folders "${WRF_LAYER_${layer}}")
    string(APPEND text "  {\"${layer}\", {\"${folders}\"}}, \\\n")
  endforeach()
  string(REPLACE ";" "\", \"" tools "${WRF_LAYER_TOOLS}")
  string(APPEND text "\n#define WRF_TOOL_LAYER_FOLDERS {\"${tools}\"}\n")
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}")
endfunction()
