/*
 * Owns both windows and passes control between them; the main window is built here, the
 * instructions window at each opening.
 */
#include "Forms.h"

#include "frmInstructions.h"
#include "frmSplitJoin.h"

Forms::Forms(Toolkit::Backend& backend)
    : m_backend(backend), m_splitJoin(std::make_unique<frmSplitJoin>(backend, *this))
{
}

Forms::~Forms() = default;

void Forms::ShowSplitJoin()
{
    m_splitJoin->Show();
}

void Forms::ShowInstructions()
{
    if (!m_instructions)
        m_instructions = std::make_unique<frmInstructions>(m_backend, *this);
    m_instructions->Show();
}

void Forms::UnloadInstructions()
{
    if (!m_instructions)
        return;
    m_instructions->Unload();
    // The unload usually comes from the window's own button, whose handler is still running.
    std::shared_ptr<frmInstructions> closed(std::move(m_instructions));
    // A shared_ptr lets the lambda be copied, which a captured unique_ptr would not allow.
    m_backend.AfterEvent([closed]() mutable { closed.reset(); });
}
