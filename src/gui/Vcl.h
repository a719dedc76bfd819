// Everything a form needs from the widget layer, in one include.
#pragma once
#include "gui/Buttons.h"
#include "gui/Classes.h"
#include "gui/Controls.h"
#include "gui/Dialogs.h"
#include "gui/ExtCtrls.h"
#include "gui/Forms.h"
#include "gui/Gauges.h"
#include "gui/Graphics.h"
#include "gui/StdCtrls.h"
