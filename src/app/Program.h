#pragma once
#include "app/Context.h"
#include "framework/Application.h"

namespace app {

class TForm3;

// The windows of the program, in the order they are made: the main window
// first (which makes it the main window), then the search window, one popup
// window that is never shown, and the save window. The popup window, which no
// window reaches, is handed to the caller that wants to look at it.
TForm3& CreateForms(fw::Application& application, Context& context);

// The whole program over the real engine, with these hosts, until its main
// window closes; the exit status.
int Run(const Settings& settings);

}  // namespace app
