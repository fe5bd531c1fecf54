// The editing frames by kind: the one place that says which frame edits a
// node kind (and shows the welcome page and the template editor). The main
// window makes each frame the first time it is needed and keeps it for the
// rest of the run; a new frame joins the program with one line here.
#pragma once

#include "model/u_nodes.h"

class QWidget;
class TEditorHost;

// Makes the frame of a kind, a child of Parent. A frame that edits nodes
// also derives from TNodeEditor.
using TFrameFactory = QWidget *(*)(TEditorHost &host, QWidget *parent);

// The factory of Kind's frame; none while the program has no frame for it.
TFrameFactory FrameFactory(TEditorFrame kind);
