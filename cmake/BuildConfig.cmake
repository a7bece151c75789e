# Reads the backend's address and public key from WARMIKA_ENV_FILE at configure
# time and bakes them into a generated header; nothing is read at run time.
set(WARMIKA_SUPABASE_CONFIGURED false)
set(WARMIKA_SUPABASE_URL "")
set(WARMIKA_SUPABASE_ANON_KEY "")
if(WARMIKA_ENV_FILE)
    if(NOT EXISTS "${WARMIKA_ENV_FILE}")
        message(FATAL_ERROR "WARMIKA_ENV_FILE does not exist: ${WARMIKA_ENV_FILE}")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${WARMIKA_ENV_FILE}")
    file(READ "${WARMIKA_ENV_FILE}" _env_json)
    string(JSON WARMIKA_SUPABASE_URL ERROR_VARIABLE _err GET "${_env_json}" SUPABASE_URL)
    if(_err)
        message(FATAL_ERROR "${WARMIKA_ENV_FILE}: SUPABASE_URL missing")
    endif()
    string(JSON WARMIKA_SUPABASE_ANON_KEY ERROR_VARIABLE _err GET "${_env_json}" SUPABASE_ANON_KEY)
    if(_err)
        message(FATAL_ERROR "${WARMIKA_ENV_FILE}: SUPABASE_ANON_KEY missing")
    endif()
    set(WARMIKA_SUPABASE_CONFIGURED true)
endif()
# The program's desktop-entry id (reverse domain), also its icon's and
# metadata's name.
set(WARMIKA_DESKTOP_ID id.warmika.Warmika)
configure_file(${PROJECT_SOURCE_DIR}/src/core/build_config.h.in
               ${PROJECT_BINARY_DIR}/generated/core/build_config.h @ONLY)
