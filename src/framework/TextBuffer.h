#pragma once
// The text store behind every edit. GTK's own store stops at 64 KiB and cuts
// what goes beyond without a word; an address the user typed or pasted must
// arrive whole, whatever its length.
#include <gtkmm/entrybuffer.h>

namespace fw {

Glib::RefPtr<Gtk::EntryBuffer> CreateUnboundedTextBuffer();

}  // namespace fw
