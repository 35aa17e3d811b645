// Program entry: the hosts compiled into the build; no command line, no configuration.
#include "app/Program.h"
#include "app/Settings.h"

int main() { return app::Run(app::Settings::FromBuild()); }
