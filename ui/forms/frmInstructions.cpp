/*
 * Builds the instructions window, fills in its text and closes it on OK through Forms.
 */
#include "frmInstructions.h"

#include "Forms.h"
#include "frmInstructionsLayout.h"
#include "modDitherBlue.h"

frmInstructions::frmInstructions(Toolkit::Backend& backend, Forms& forms)
    : m_forms(forms),
      m_window(backend.CreateWindow(frmInstructionsLayout::Window())),
      m_text1(m_window->AddTextBox(frmInstructionsLayout::Text1())),
      m_cmdOK(m_window->AddButton(frmInstructionsLayout::cmdOK()))
{
    m_cmdOK.SetClickHandler([this] { OkCommand(); });
    m_window->SetPaintHandler([this] { Paint(); });
    Initialize();
}

void frmInstructions::Initialize()
{
    if (!m_message)
        m_message = std::make_unique<clsMessage>();
    m_text1.SetText(m_message->msgInstructions);
}

void frmInstructions::OkCommand()
{
    // The main window comes back first, so one stays visible. UnloadInstructions goes last,
    // because it gives up this object, which then lives only until the event is over.
    m_forms.ShowSplitJoin();
    m_message.reset();
    m_forms.UnloadInstructions();
}

void frmInstructions::Paint()
{
    modDitherBlue::DitherBlue(*m_window);
}
