#pragma once
// The web host: the application in a browser page (a WebAssembly build).
//
// The page (web/page.js) owns the browser's side: the canvas sized to the viewport
// times the device pixel ratio, pointer events, the History API for the back key, an
// HTML input over the native text field, and the animation frames. It calls the
// velmora_* functions below; this host runs the stage on the browser's clock, draws a
// frame only when what it shows has changed, and tells the page when to wake it next.
//
// Documents live in the folder storage::default_folder() names, kept in the browser's
// storage (see storage.cpp and web_library.js).

#include "stage/host/app_context.h"

namespace stage {

// Starts the application in the page; returns at once, the page drives it from then on.
// The starter is kept for scripts run from the page (velmora_run_script).
void run_web_host(const App_Starter& start);

}  // namespace stage
