/*
 * Maps each frame kind to a function that builds that frame's widget, through a table searched on
 * every lookup.
 */
#include "editors/u_frameregistry.h"

#include "editors/fr_project.h"
#include "editors/fr_templateeditor.h"
#include "editors/fr_topiceditor.h"
#include "editors/fr_topiclink.h"
#include "editors/fr_welcome.h"

namespace {

// One instantiation per frame class, so each table entry is a plain function pointer of the
// TFrameFactory type.
template <class TFrame> QWidget *Make(TEditorHost &host, QWidget *parent)
{
    return new TFrame(host, parent);
}

struct TRegisteredFrame
{
    TEditorFrame kind;
    TFrameFactory factory;
};

const TRegisteredFrame Frames[] = {
    {TEditorFrame::Welcome, Make<Tframe_welcome>},
    {TEditorFrame::Project, Make<Tframe_project>},
    {TEditorFrame::TopicEditor, Make<Tframe_topiceditor>},
    {TEditorFrame::TopicLink, Make<Tframe_topiclink>},
    {TEditorFrame::TemplateEditor, Make<Tframe_templateeditor>},
};

} // namespace

TFrameFactory FrameFactory(TEditorFrame kind)
{
    for (const TRegisteredFrame &frame : Frames)
        if (frame.kind == kind)
            return frame.factory;
    // A kind missing from the table gives a null factory.
    return nullptr;
}
