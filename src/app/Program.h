#pragma once
#include "app/Settings.h"
#include "framework/Application.h"

namespace app {

// The windows of the program, in the order they are made: the main window
// first (which makes it the main window), then the search window, one popup
// window that is never shown, and the save window.
void CreateForms(fw::Application& application, Context& context);

// The whole program over the real engine, with these hosts, until its main
// window closes; the exit status.
int Run(const Settings& settings);

}  // namespace app
