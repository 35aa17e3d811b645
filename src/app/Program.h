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

// The texts GTK and the engine bring themselves, the print dialog's above
// all, in Turkish like the program's own, where the system has their Turkish
// translations; the user's other languages follow. Once GTK has started.
void PreferTurkishTexts();

// The whole program over the real engine, with these hosts, until its main
// window closes; the exit status.
int Run(const Settings& settings);

}  // namespace app
