# Checks the layer rule of CONTRIBUTING.md ("Layers") over every #include "…" under src/ and runner/.
#   cmake -DTILLORA_SOURCE_DIR=<repository root> -P cmake/check_layers.cmake
# Prints one line per include that runs up the layers, or that links two features outside the
# allowed list below, and fails when there is any.

cmake_minimum_required(VERSION 3.25)

# Lowest first. A file may include from its own layer or a lower one.
set(layers domain platform core features app runner)

# The links from one feature to another that the design itself makes ("from>to"). Any other
# include of another feature's file fails; the list may hold no circle.
set(allowed_feature_links
    "home>customers"        # the dashboard's figures, its receive-payment action
    "home>pos"              # the quick sale and count-the-drawer actions
    "home>purchases"        # the dashboard's figures
    "home>reports"          # the summary and trend records
    "home>sales"            # the dashboard's figures
    "activity>sales"        # the activity screen's sales tab reads the sales list
    "pos>customers"         # receive payment from the sale screen; the day summary's figures
    "pos>inventory"         # adjust stock from the sale screen
    "pos>reports"           # the end-of-day summary reads the day's report summary
    "sales>pos"             # a sale's receipt is printed and shared as at the counter
    "purchases>pos"         # the new purchase links an unknown barcode with the sale screen's sheet
    "expenses>pos"          # the quick expense sheet of the sale screen records an expense
    "inventory>products"    # stock figures and margins of a product
    "promotions>products"   # promotions are set on products
    "market-prices>products" # market prices are set on products
)

if(NOT TILLORA_SOURCE_DIR)
    message(FATAL_ERROR "check_layers: pass -DTILLORA_SOURCE_DIR=<repository root>")
endif()
set(root "${TILLORA_SOURCE_DIR}")

function(layer_of path out_layer out_feature)
    set(layer "")
    set(feature "")
    if(path MATCHES "^runner/")
        set(layer runner)
    elseif(path MATCHES "^src/([^/]+)/")
        set(layer "${CMAKE_MATCH_1}")
        if(layer STREQUAL "features" AND path MATCHES "^src/features/([^/]+)/")
            set(feature "${CMAKE_MATCH_1}")
        endif()
    endif()
    set(${out_layer} "${layer}" PARENT_SCOPE)
    set(${out_feature} "${feature}" PARENT_SCOPE)
endfunction()

# The allowed links must not close a circle: follow every link transitively from each feature.
set(link_sources)
foreach(link IN LISTS allowed_feature_links)
    string(REPLACE ">" ";" pair "${link}")
    list(GET pair 0 from)
    list(GET pair 1 to)
    list(APPEND link_sources "${from}")
    list(APPEND "reach_${from}" "${to}")
endforeach()
list(REMOVE_DUPLICATES link_sources)
set(failures)
foreach(start IN LISTS link_sources)
    set(seen)
    set(queue ${reach_${start}})
    while(queue)
        list(POP_FRONT queue next)
        if(next STREQUAL start)
            list(APPEND failures "allowed feature links close a circle through ${start}")
            break()
        endif()
        if(NOT next IN_LIST seen)
            list(APPEND seen "${next}")
            list(APPEND queue ${reach_${next}})
        endif()
    endwhile()
endforeach()

file(GLOB_RECURSE sources RELATIVE "${root}"
    "${root}/src/*.h" "${root}/src/*.cpp" "${root}/src/*.in"
    "${root}/runner/*.h" "${root}/runner/*.cpp")
list(SORT sources)
set(checked 0)
foreach(source IN LISTS sources)
    layer_of("${source}" from_layer from_feature)
    list(FIND layers "${from_layer}" from_rank)
    if(from_rank LESS 0)
        continue()
    endif()
    file(STRINGS "${root}/${source}" include_lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    get_filename_component(source_dir "${source}" DIRECTORY)
    set(content "")
    foreach(line IN LISTS include_lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
        math(EXPR checked "${checked} + 1")
        # Where the compiler finds it: beside the file first, then from src/ (the include root).
        get_filename_component(beside "${root}/${source_dir}/${included}" ABSOLUTE)
        if(EXISTS "${beside}")
            file(RELATIVE_PATH target "${root}" "${beside}")
        elseif(EXISTS "${root}/src/${included}")
            get_filename_component(target "src/${included}" ABSOLUTE BASE_DIR "${root}")
            file(RELATIVE_PATH target "${root}" "${target}")
        else()
            # Every source folder of the library is on its private include path as well, so a
            # bare name can reach a header of any folder.
            file(GLOB_RECURSE elsewhere RELATIVE "${root}" "${root}/src/*/${included}")
            if(NOT elsewhere)
                continue() # generated at build time (moc output, configured files)
            endif()
            list(SORT elsewhere)
            list(GET elsewhere 0 target)
        endif()
        layer_of("${target}" to_layer to_feature)
        list(FIND layers "${to_layer}" to_rank)
        if(to_rank LESS 0)
            continue()
        endif()
        set(problem "")
        if(to_rank GREATER from_rank)
            set(problem "${from_layer} -> ${to_layer}")
        elseif(from_feature AND to_feature AND NOT from_feature STREQUAL to_feature
               AND NOT "${from_feature}>${to_feature}" IN_LIST allowed_feature_links)
            set(problem "feature ${from_feature} -> feature ${to_feature}, not an allowed link")
        endif()
        if(NOT problem)
            continue()
        endif()
        # The line number, counted only for the lines that fail.
        if(content STREQUAL "")
            file(READ "${root}/${source}" content)
        endif()
        string(FIND "${content}" "${line}" at)
        string(SUBSTRING "${content}" 0 ${at} before)
        string(REGEX MATCHALL "\n" breaks "${before}")
        list(LENGTH breaks line_number)
        math(EXPR line_number "${line_number} + 1")
        list(APPEND failures "${source}:${line_number}: includes \"${included}\" (${problem})")
    endforeach()
endforeach()

list(LENGTH failures failure_count)
list(LENGTH sources source_count)
if(failure_count GREATER 0)
    list(JOIN failures "\n" text)
    message("${text}")
    message(FATAL_ERROR "${failure_count} break(s) of the layer rule (CONTRIBUTING.md, \"Layers\")")
endif()
message(STATUS "layers: ${checked} includes in ${source_count} files follow the rule")
