#pragma once
// Whether this is a development build (cheat menu, rewards granted at once).
// The build sets the default; the command line may change it before start-up.
namespace Engine::Build {

#if TW_DEVELOPMENT_BUILD
inline bool isDevelopment = true;
#else
inline bool isDevelopment = false;
#endif

}  // namespace Engine::Build
