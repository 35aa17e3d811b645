#pragma once
// The controls of the forms, each a GTK widget made to behave as the windows expect:
//  - writing the text a control already shows changes nothing (no change event, no repaint);
//  - selecting in a chooser from code raises no change event, a user's choice does;
//  - events reach their handlers through Dispatch, so errors go to the default error report.
#include "framework/Buttons.h"
#include "framework/Containers.h"
#include "framework/Edits.h"
#include "framework/Labels.h"
