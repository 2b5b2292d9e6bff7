#pragma once

namespace Core {

// Registers every reflected type of the framework that content may name.
void RegisterCoreTypes();

// Each folder registers its own types in its *_types.cpp; RegisterCoreTypes
// calls them all.
void RegisterAudioTypes();     // the audio and haptics services and settings
void RegisterCheatTypes();     // the cheat menu (start-up copies it from its template)
void RegisterMeshTypes();      // mesh combining and its markers
void RegisterPoolTypes();      // the pools, their containers and settings
void RegisterPrefsTypes();     // the preference settings
void RegisterSceneTypes();     // the scene loader
void RegisterSettingsTypes();  // the start-up settings and the initializer
void RegisterUpdateTypes();    // the frame dispatcher (start-up creates it by name)

}  // namespace Core
