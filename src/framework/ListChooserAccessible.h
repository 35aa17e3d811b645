#pragma once
// What assistive technology reads of the drop-down list (fw::ComboBox): a combo
// box whose value is the chosen item and whose child is the list of items, as
// GTK's own combo box reads, over the scrolled list the control opens instead
// of GTK's menu.
#include <glib-object.h>

namespace fw {

GType ListChooserAccessibleType();

}  // namespace fw
