#pragma once
// What assistive technology reads of the framework's controls where GTK's own
// reading does not fit them.
#include <glib-object.h>

namespace fw {

// The drop-down list (fw::ComboBox): a combo box whose value is the chosen
// item and whose child is the list of items, as GTK's own combo box reads,
// over the scrolled list the control opens instead of GTK's menu.
GType ListChooserAccessibleType();

// The framework's buttons: the press that assistive technology asks for runs
// once its request has been answered. GTK runs it inside the request, and a
// click that shows a window modally would hold the request, and with it every
// later one, until that window closes.
GType ButtonAccessibleType();

}  // namespace fw
