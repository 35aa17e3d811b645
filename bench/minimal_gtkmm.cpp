// bench/minimal.c with the C++ bindings the program is written in, loaded,
// linked and initialised before the engine as in the program. What this
// costs over minimal.c is the floor's share of the bindings, none of the
// program's own work.
#include <gtkmm/main.h>

extern "C" int minimal_main(int argc, char** argv);

int main(int argc, char** argv) {
  Gtk::Main::init_gtkmm_internals();
  return minimal_main(argc, argv);
}
