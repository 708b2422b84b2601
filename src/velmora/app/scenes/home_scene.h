#pragma once
// The home scene, "Scripts.Home": the faded emblem, the application's title in the
// header, and the selection window that lists the calculations.

namespace velmora {

class App;

// Registers the home scene with the scene manager.
void Register_Home_Scene(App& app);

}  // namespace velmora
